#include <windows.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "morwen/StorageRuntime.h"
#include "standin/qzzelku/CallFaults.h"
#include "standin/rig/Rig.h"
#include "standin/win32/RegistryFixture.h"

namespace nQZMorwen100 {
namespace {

using standin::CallFault, standin::CallHook;

bool isLoaded() {
    return GetModuleHandleW(L"qvs.dll") || GetModuleHandleW(L"qvsutils.dll");
}

class StorageRuntime : public testing::Test {
protected:
    StorageRuntime() { standin::rig::loadLab(); }

    void TearDown() override {
        EXPECT_EQ(storageFinalize(), E_FAIL);
        EXPECT_FALSE(isLoaded());
    }

    standin::RegistryFixture registry_;
    const standin::rig::Scope rig_;
    const CallHook initialized_{"qvsInitialize"}, finalized_{"qvsFinalize"};
};

TEST_F(StorageRuntime, AllItsUsersShareOneInitialization) {
    ASSERT_EQ(storageInitialize(), S_OK);
    ASSERT_EQ(storageInitialize(), S_OK);
    HRESULT result = E_UNEXPECTED;
    EXPECT_TRUE(storageGetConfiguration(2112, nullptr, &result));
    EXPECT_EQ(result, S_OK);
    EXPECT_FALSE(storageGetConfiguration(1, nullptr, &result));
    EXPECT_EQ(result, E_INVALIDARG);

    EXPECT_EQ(storageFinalize(), S_OK);
    EXPECT_TRUE(isLoaded());
    EXPECT_EQ(finalized_.count(), 0U);
    EXPECT_EQ(storageFinalize(), S_OK);
    EXPECT_EQ(initialized_.count(), 1U);
    EXPECT_EQ(finalized_.count(), 1U);
}

TEST_F(StorageRuntime, AFailedLoadIsTriedAgainWithTheRegistryAsItIsThen) {
    const wchar_t* key = LR"(Software\Halvern\Panorel)";
    registry_.setString(standin::RegistryView::kNative, key, L"SelfRegisteredQvsPath", LR"(C:\nowhere\)");
    HRESULT result = S_OK;
    EXPECT_EQ(storageInitialize(), E_FAIL);
    EXPECT_FALSE(storageGetConfiguration(2112, nullptr, &result));
    EXPECT_EQ(result, E_FAIL);

    registry_.remove(standin::RegistryView::kNative, key, L"SelfRegisteredQvsPath");
    EXPECT_EQ(storageInitialize(), S_OK);
    EXPECT_EQ(initialized_.count(), 1U);
    EXPECT_EQ(storageFinalize(), S_OK);
}

TEST_F(StorageRuntime, AFailedInitializationLeavesNothingLoadedAndIsTriedAgain) {
    const CallFault fault({.call = "qvsInitialize", .status = E_NOTIMPL});
    EXPECT_EQ(storageInitialize(), E_NOTIMPL);
    EXPECT_FALSE(isLoaded());
    EXPECT_EQ(finalized_.count(), 0U);

    const tStorageRuntimeReference reference;
    EXPECT_TRUE(storageGetConfiguration(2112, nullptr, nullptr));
}

/// In a process of its own, because it cannot be undone.
TEST(StorageRuntimeDeathTest, ACountThatSaturatesIsNeverGivenBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto saturate = [] {
        standin::rig::loadLab();
        for (int i = 0; i < 1'000'001; ++i) storageInitialize();
        for (int i = 0; i < 1'000'002; ++i) storageFinalize();
        standin::rig::unload();
        std::_Exit(isLoaded() && storageFinalize() == S_OK ? 0 : 1);
    };
    EXPECT_EXIT(saturate(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace nQZMorwen100
