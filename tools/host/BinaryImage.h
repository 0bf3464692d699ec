// A firmware image, as the framework hands it to an expert.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "qzcfghub/IqvSysBinaryImage.h"
#include "standin/com/EntryPoint.h"
#include "standin/com/Object.h"

namespace host {

// Serves a vector of bytes through the size and data calls of the framework's image interface. The
// bytes are moved in once and never change, so the pointer from GetData stays valid while the
// object lives.
class BinaryImage final : public standin::com::Object<IqvSysBinaryImage> {
public:
    explicit BinaryImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    HRESULT STDMETHODCALLTYPE GetSize(ULONG* size) override {
        return standin::com::entryPoint("GetSize", [&] {
            *size = static_cast<ULONG>(bytes_.size());
            return S_OK;
        });
    }

    // The object keeps ownership of the bytes. For an empty image the pointer may be null.
    HRESULT STDMETHODCALLTYPE GetData(const std::uint8_t** data) override {
        return standin::com::entryPoint("GetData", [&] {
            *data = bytes_.data();
            return S_OK;
        });
    }

private:
    const std::vector<std::uint8_t> bytes_;
};

}  // namespace host
