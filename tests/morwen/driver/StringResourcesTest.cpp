#include <cstdint>
#include <optional>
#include <thread>

#include <gmock/gmock.h>

#include "morwen/driver/QuentaException.h"
#include "morwen/driver/tExpertStringResources.h"
#include "standin/qzxrju/StringPacks.h"
#include "standin/qzzelku/CallFaults.h"
#include "tests/morwen/driver/Statuses.h"

namespace nQZMorwen100 {
namespace {

using testing::AnyOf;

constexpr const wchar_t* kEnglish = L"Quenta reports: The password is wrong. (-200110)";
constexpr const wchar_t* kGerman = L"Quenta meldet: Das Kennwort ist falsch. (-200110)";

class StringResources : public testing::Test {
protected:
    std::wstring wrongPassword() const { return strings_.statusToText(statusOf(-200110)); }

    tExpertStringResources strings_;
};

TEST_F(StringResources, OnlyAnExactLanguageChoosesATranslation) {
    EXPECT_EQ(wrongPassword(), kEnglish);
    EXPECT_EQ(strings_.statusToText({}), L"");

    const struct {
        std::uint32_t language;
        const wchar_t* text;
    } cases[] = {
        {0x0407, kGerman},
        {0x0C07, kEnglish},
        {0x040C, L"Quenta signale : Le mot de passe est incorrect. (-200110)"},
        {0x0411, L"Quenta からの報告: パスワードが正しくありません。 (-200110)"},
        {0x0412, L"Quenta 보고: 암호가 올바르지 않습니다. (-200110)"},
        {0x0804, L"Quenta 报告：密码错误。 (-200110)"},
        {0x0404, kEnglish},
    };
    for (const auto& [language, text] : cases) {
        strings_.setLanguage(language);
        EXPECT_EQ(wrongPassword(), text) << language;
        EXPECT_EQ(standin::liveStringPackCount(), 1U);
    }
}

TEST_F(StringResources, KeepsAPackThatStillFits) {
    const standin::CallHook created("newInstance");
    for (const std::uint32_t language : {0x0409U, 0x0407U, 0x0407U}) strings_.setLanguage(language);
    EXPECT_EQ(created.count(), 1U);
}

TEST_F(StringResources, ALanguageWhosePackCannotBeMadeIsRefusedAndTheOneInUseStays) {
    strings_.setLanguage(0x0407);
    for (const char* call : {"forName", "newInstance", "cast"}) {
        const standin::CallFault fault({.call = call});
        EXPECT_THROW(strings_.setLanguage(0x040C), nStatus::QuentaException) << call;
        EXPECT_EQ(wrongPassword(), kGerman);
        EXPECT_EQ(standin::liveStringPackCount(), 1U);
    }
}

TEST_F(StringResources, APackThatCouldNotBeMadeIsMadeAtTheNextUseWithOneAttemptEach) {
    for (const char* call : {"forName", "newInstance", "cast"}) {
        SCOPED_TRACE(call);
        const standin::CallHook attempts("forName");
        std::optional<tExpertStringResources> strings;
        {
            const standin::CallFault fault({.call = call, .always = true});
            strings.emplace();
            EXPECT_EQ(strings->statusToText(statusOf(-200110)), L"");
            EXPECT_EQ(strings->getString(100), L"");
            EXPECT_EQ(attempts.count(), 3U);
        }
        EXPECT_EQ(strings->getString(100), L"Terminal Block");
        EXPECT_EQ(strings->statusToText(statusOf(-200110)), kEnglish);
        EXPECT_EQ(attempts.count(), 4U);
        EXPECT_EQ(standin::liveStringPackCount(), 2U);
    }
}

TEST_F(StringResources, AChangeOfLanguageNeverTearsATextOrItsPack) {
    const std::jthread switching([this] {
        for (int round = 0; round < 2000; ++round) strings_.setLanguage(round % 2 ? 0x0407 : 0);
    });
    for (int round = 0; round < 2000; ++round) {
        ASSERT_THAT(wrongPassword(), AnyOf(kEnglish, kGerman));
        ASSERT_THAT(strings_.getString(100), AnyOf(L"Terminal Block", L"Anschlussblock"));
    }
}

}  // namespace
}  // namespace nQZMorwen100
