// The enumerators in which lists cross the framework's interfaces. An enumerator is for one thread at a
// time; its clones keep positions of their own.
#pragma once

#include <windows.h>

template <class Self, class T>
struct IqvSysEnum : IUnknown {
    using Element = T;

    /// S_FALSE when fewer than `count` were left. `fetched` may be null only when `count` is 1. The caller
    /// owns the strings and references that it receives.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, T* elements, ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(Self** clone) = 0;
};

struct IqvSysEnumStringList : IqvSysEnum<IqvSysEnumStringList, BSTR> {
    static constexpr IID kIid{0xFB09815D, 0x7F02, 0x459F, {0x87, 0xB8, 0x78, 0x22, 0x7B, 0xE8, 0x41, 0x26}};
};

struct IqvSysEnumPropertyTag : IqvSysEnum<IqvSysEnumPropertyTag, ULONG> {
    static constexpr IID kIid{0xB21429CD, 0x0DDD, 0x48FA, {0x9D, 0xDD, 0x33, 0xA1, 0xCF, 0xA7, 0x9C, 0xDE}};
};

struct IqvSysEnumObject : IqvSysEnum<IqvSysEnumObject, IUnknown*> {
    static constexpr IID kIid{0x6D0A41C3, 0x52B7, 0x4E19, {0x9C, 0x64, 0x0F, 0x83, 0xD5, 0xA7, 0xB2, 0xE1}};
};
