// A collection of property bags, which the framework hands out to be filled.
#pragma once

#include <windows.h>

#include "Linkage.h"
#include "qzcfghub/IqvSysPropertyBag.h"

/// The collection as its reader sees it.
struct IqvSysPropertyBagList : IUnknown {
    static constexpr IID kIid{0x218D5EFC, 0x9E03, 0x417E, {0x92, 0x07, 0xD1, 0xE9, 0xDB, 0x0C, 0xD8, 0x7C}};

    virtual HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAt(ULONG index, IqvSysPropertyBag** bag) = 0;
};

struct IqvSysPropertyBagCollection : IqvSysPropertyBagList {
    static constexpr IID kIid{0xA47C19E2, 0x6B30, 0x4D85, {0xB1, 0xF9, 0x3E, 0x5A, 0x80, 0xC6, 0xD7, 0x24}};

    /// The collection takes a reference of its own.
    virtual HRESULT STDMETHODCALLTYPE Add(IqvSysPropertyBag* bag) = 0;
};

extern "C" QZCFGHUB_API HRESULT qzsysCreatePropertyBagCollection(IqvSysPropertyBagCollection** collection);
