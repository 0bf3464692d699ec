#include "expkit/framework/BinaryImageHandle.h"

#include "expkit/com/HResultException.h"

namespace expkit {
namespace {

constexpr RaiseSite kNoSize{"BinaryImageHandle", 79};
constexpr RaiseSite kNoData{"BinaryImageHandle", 91};

}  // namespace

std::uint32_t BinaryImageHandle::getSize() const {
    ULONG size = 0;
    throwIfFailed(image_->GetSize(&size), kNoSize);
    return size;
}

const std::uint8_t* BinaryImageHandle::getData() const {
    const std::uint8_t* data = nullptr;
    throwIfFailed(image_->GetData(&data), kNoData);
    return data;
}

}  // namespace expkit
