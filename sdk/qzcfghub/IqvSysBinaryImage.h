// The bytes of a firmware image, as the framework hands them to an expert.
#pragma once

#include <windows.h>

#include <cstdint>

struct IqvSysBinaryImage : IUnknown {
    static constexpr IID kIid{0x0B93E6A8, 0x41DC, 0x4F72, {0x8E, 0x05, 0xC7, 0x62, 0x1D, 0x9F, 0x4A, 0x3B}};

    virtual HRESULT STDMETHODCALLTYPE GetSize(ULONG* size) = 0;
    /// The bytes belong to the image.
    virtual HRESULT STDMETHODCALLTYPE GetData(const std::uint8_t** data) = 0;
};
