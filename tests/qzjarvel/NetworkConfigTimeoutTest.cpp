/*
 * Writes a timeout into each registry view in turn and checks which values are taken and which
 * fall back to 3000.
 */
#include <gtest/gtest.h>

#include "qzjarvel/NetworkConfigTimeout.h"
#include "standin/win32/RegistryFixture.h"

namespace nQZMorwen100::nQZJARVEL_1_0 {
namespace {

using standin::RegistryView;

TEST(NetworkConfigTimeout, OnlyANumberInThe32BitViewReplacesTheDefault) {
    const std::wstring key = LR"(Software\Halvern\QZ-Quenta\CurrentVersion)";
    const std::wstring name = L"NetworkConfigTimeout";
    standin::RegistryFixture registry;

    // This 100 stays in place to the end, so a fallback to the native view would show up in each
    // later check.
    registry.setDword(RegistryView::kNative, key, name, 100);
    EXPECT_EQ(getNetworkConfigTimeout(), 3000);
    registry.setDword(RegistryView::k32Bit, key, name, 250);
    EXPECT_EQ(getNetworkConfigTimeout(), 250);
    registry.setString(RegistryView::k32Bit, key, name, L"250");
    EXPECT_EQ(getNetworkConfigTimeout(), 3000);
    registry.remove(RegistryView::k32Bit, key, name);
    EXPECT_EQ(getNetworkConfigTimeout(), 3000);
}

}  // namespace
}  // namespace nQZMorwen100::nQZJARVEL_1_0
