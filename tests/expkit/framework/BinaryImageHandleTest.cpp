#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "expkit/framework/BinaryImageHandle.h"
#include "tests/expkit/Raises.h"
#include "tests/expkit/Slots.h"

namespace expkit {
namespace {

/// The framework's image, reached by slot: 3 gives the size, 4 the bytes.
class Image : public test::SlotObject<Image> {
public:
    explicit Image(HRESULT result) : result_(result) {}

    ComPtr<IqvSysBinaryImage> share() noexcept {
        return ComPtr(reinterpret_cast<IqvSysBinaryImage*>(&image_));
    }

    void* identity() noexcept { return &image_; }
    void* find(const IID&) noexcept { return nullptr; }

private:
    HRESULT getSize(ULONG* size) {
        *size = static_cast<ULONG>(bytes_.size());
        return result_;
    }

    HRESULT getData(const std::uint8_t** data) {
        *data = bytes_.data();
        return result_;
    }

    static inline const Table table_ =
        Table(5, typeid(IqvSysBinaryImage)).put<3, &Image::getSize>().put<4, &Image::getData>();

    Position image_{table_.slots(), this};
    HRESULT result_;
    std::array<std::uint8_t, 3> bytes_{1, 2, 3};
};

TEST(BinaryImageHandle, GivesTheBytesOrThrowsTheImagesFailure) {
    const test::SlotPtr<Image> working(S_OK);
    const BinaryImageHandle image(working->share());
    EXPECT_THAT(std::vector(image.getData(), image.getData() + image.getSize()),
                testing::ElementsAre(1, 2, 3));

    const test::SlotPtr<Image> failing(E_ABORT);
    const BinaryImageHandle broken(failing->share());
    EXPECT_THAT([&] { broken.getSize(); }, Raises(0x80004004, "BinaryImageHandle", 79));
    EXPECT_THAT([&] { broken.getData(); }, Raises(0x80004004, "BinaryImageHandle", 91));
}

}  // namespace
}  // namespace expkit
