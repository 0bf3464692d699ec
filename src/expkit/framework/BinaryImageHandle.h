// Holds the framework's firmware image for the time of one write.
#pragma once

#include <cstdint>
#include <utility>

#include "expkit/com/ComPtr.h"
#include "qzcfghub/IqvSysBinaryImage.h"

namespace expkit {

class BinaryImageHandle {
public:
    explicit BinaryImageHandle(ComPtr<IqvSysBinaryImage> image) noexcept : image_(std::move(image)) {}

    std::uint32_t getSize() const;

    /// The bytes belong to the image, and last as long as this handle.
    const std::uint8_t* getData() const;

private:
    ComPtr<IqvSysBinaryImage> image_;
};

}  // namespace expkit
