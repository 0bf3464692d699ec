#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "expkit/com/CQZComObject.h"
#include "expkit/framework/BinaryImageHandle.h"
#include "tests/expkit/Raises.h"

namespace expkit {
namespace {

class Image : public IqvSysBinaryImage, public CQZComObjectRootEx<> {
public:
    using Interfaces = InterfaceMap<IqvSysBinaryImage>;

    explicit Image(HRESULT result) : result_(result) {}

    HRESULT STDMETHODCALLTYPE GetSize(ULONG* size) override {
        *size = static_cast<ULONG>(bytes_.size());
        return result_;
    }

    HRESULT STDMETHODCALLTYPE GetData(const std::uint8_t** data) override {
        *data = bytes_.data();
        return result_;
    }

private:
    HRESULT result_;
    std::array<std::uint8_t, 3> bytes_{1, 2, 3};
};

TEST(BinaryImageHandle, GivesTheBytesOrThrowsTheImagesFailure) {
    const BinaryImageHandle image(makeComObject<Image>(S_OK));
    EXPECT_THAT(std::vector(image.getData(), image.getData() + image.getSize()),
                testing::ElementsAre(1, 2, 3));

    const BinaryImageHandle broken(makeComObject<Image>(E_ABORT));
    EXPECT_THAT([&] { broken.getSize(); }, Raises(0x80004004, "BinaryImageHandle", 79));
    EXPECT_THAT([&] { broken.getData(); }, Raises(0x80004004, "BinaryImageHandle", 91));
}

}  // namespace
}  // namespace expkit
