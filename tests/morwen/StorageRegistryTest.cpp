#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morwen/StorageRegistry.h"
#include "standin/win32/RegistryFixture.h"

namespace nQZMorwen100 {
namespace {

using enum standin::RegistryView;

constexpr const wchar_t* kKey = LR"(Software\Halvern\Panorel)";

TEST(StorageRegistry, PrefersTheRuntimesOwnPathAndThenTheSelfRegisteredOne) {
    struct Value {
        standin::RegistryView view;
        const wchar_t* name;
        const wchar_t* text;
    };
    const struct {
        std::vector<Value> values;
        const wchar_t* directory;
    } cases[] = {
        {{}, L""},
        {{{kNative, L"SelfRegisteredQvsPath", L"a"}, {kNative, L"CurrentQvsPath", L"b"}}, L"a"},
        {{{kNative, L"CurrentQvsPath", L"b"}, {kNative, L"SelfRegisteredPath", L"c"}}, L"b"},
        {{{kNative, L"SelfRegisteredQvsPath", L""},
          {kNative, L"CurrentQvsPath", L"b"},
          {kNative, L"SelfRegisteredPath", L"c"}},
         L"c"},
        {{{kNative, L"SelfRegisteredPath", L"c"}, {k32Bit, L"SelfRegisteredPath", L"d"}}, L"c"},
        {{{k32Bit, L"SelfRegisteredPath", L"d"}, {kNative, L"CurrentPath", L"e"}}, L"d"},
        {{{kNative, L"SelfRegisteredPath", L""}, {kNative, L"CurrentPath", L"e"}}, L""},
        {{{k32Bit, L"SelfRegisteredQvsPath", L"x"}, {k32Bit, L"CurrentPath", L"f"}}, L"f"},
    };
    for (const auto& [values, directory] : cases) {
        standin::RegistryFixture registry;
        for (const auto& [view, name, text] : values) registry.setString(view, kKey, name, text);
        EXPECT_EQ(readStorageRegistry().directory(), directory);
    }
}

TEST(StorageRegistry, AnInstallationWithoutAPathTakesAllItsTextsFromTheNextInLine) {
    standin::RegistryFixture registry;
    registry.setString(kNative, kKey, L"CurrentPath", L"path");
    registry.setString(k32Bit, kKey, L"CurrentVersion", L"7.1");
    registry.setString(kNative, kKey, L"Command", L"run");
    registry.setString(kNative, kKey, L"SelfRegisteredVersion", L"has no path");
    registry.setString(kNative, kKey, L"CurrentQvsVersion", L"has no path");

    const tStorageRegistration found = readStorageRegistry();
    EXPECT_STREQ(found.selfRegisteredProduct.command.narrow.data(), "run");
    EXPECT_STREQ(found.currentRuntime.version.narrow.data(), "7.1");
    EXPECT_STREQ(found.selfRegisteredRuntime.version.wide.data(), L"7.1");
}

TEST(StorageRegistry, ATextThatIsTooLongOrNoStringCountsAsUnread) {
    standin::RegistryFixture registry;
    registry.setString(kNative, kKey, L"CurrentQvsPath", L"next");
    const auto directoryWith = [&](DWORD type, const std::wstring& characters) {
        registry.setBytes(kNative, kKey, L"SelfRegisteredQvsPath", type,
                          std::as_bytes(std::span(characters)));
        return readStorageRegistry().directory();
    };
    const std::wstring longest(259, L'x');

    EXPECT_EQ(directoryWith(REG_SZ, longest + L'\0'), longest);
    EXPECT_EQ(directoryWith(REG_SZ, L"unterminated"), L"unterminated");
    EXPECT_EQ(directoryWith(REG_SZ, longest + L'x'), L"next");
    EXPECT_EQ(directoryWith(REG_SZ, longest + L'x' + L'\0'), L"next");
    EXPECT_EQ(directoryWith(REG_BINARY, L"bytes"), L"next");
}

}  // namespace
}  // namespace nQZMorwen100
