// What the tests of the links share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/system/SystemTest.h"

namespace host {

inline constexpr std::uint32_t kLinkKind = 0x1002000;
inline constexpr std::uint32_t kParentName = 0x100A000;
inline constexpr std::uint32_t kSlot = 0x100B000;

inline constexpr const wchar_t* kUnknownId = L"{12345678-0000-0000-0000-000000000000}";

class LinkTest : public SystemTest {
protected:
    /// Checks the value and the type of each.
    void expectPublished(std::string_view name, const Properties& expected) {
        const Properties published = read(name).values();
        for (const auto& property : expected) {
            const auto found = published.find(property.first);
            EXPECT_TRUE(found != published.end() && found->second == property.second)
                << name << ' ' << standin::com::toHex(property.first) << " should be "
                << testing::PrintToString(property.second);
        }
    }

    void expectNotPublished(std::string_view name, const Tags& tags) {
        const Bag published = read(name);
        for (const std::uint32_t tag : tags) {
            EXPECT_FALSE(published.has(tag)) << name << ' ' << standin::com::toHex(tag);
        }
    }

    /// Also checks that the validation changes nothing.
    Answer<Tags> validate(std::string_view name, const Bag& request) {
        const std::string before = standin::rig::snapshot();
        Answer<Tags> answer = expert().validate(id(name), request);
        EXPECT_EQ(standin::rig::snapshot(), before);
        return answer;
    }

    Reply write(std::string_view name, const Bag& request) { return expert().write(id(name), request); }

    /// Checks that neither a validation nor an application takes the request or changes anything. Answers the
    /// validation's text.
    std::wstring expectRefused(std::string_view name, const Bag& request, HRESULT code) {
        const std::string before = standin::rig::snapshot();
        const Answer<Tags> validation = expert().validate(id(name), request);
        EXPECT_THAT(validation, Answers(code));
        EXPECT_THAT(expert().apply(id(name), request), Answers(code));
        EXPECT_EQ(standin::rig::snapshot(), before);
        return validation.text;
    }
};

}  // namespace host
