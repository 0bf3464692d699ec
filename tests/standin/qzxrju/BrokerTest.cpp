#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "qzxrju/iStringResource.h"
#include "standin/qzxrju/StringPacks.h"

namespace standin {
namespace {

using nQZVJQ100::iStringResource;
using nQZXRJ100::tClass;

TEST(Broker, EachLanguageHasAPackWithItsOwnPrefix) {
    std::set<std::wstring> prefixes;
    for (const std::string language : {"English", "French", "German", "Japanese", "Korean", "Chinese_s"}) {
        SCOPED_TRACE(language);
        std::int32_t code = 0;
        const tClass* packClass = tClass::forName("nQZYHQ100::tQW" + language + "StringPack", code);
        ASSERT_NE(packClass, nullptr);
        auto* pack =
            static_cast<iStringResource*>(packClass->newInstance(code)->cast(iStringResource::___classID));
        EXPECT_EQ(liveStringPackCount(), 1U);

        nQZTRQ100::tStatus2 status;
        std::wstring text;
        pack->getString(5, 7, status, text);
        prefixes.insert(text);
        pack->getString(5, -1, status, text);
        EXPECT_EQ(text, L"");
        EXPECT_EQ(status.code, 0);
        pack->getString(4, 7, status, text);
        EXPECT_TRUE(status.isFatal());

        pack->asObject()->getClass()->deleteInstance(pack->asObject(), code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(liveStringPackCount(), 0U);
    }
    EXPECT_EQ(prefixes.size(), 6U);

    std::int32_t code = 0;
    EXPECT_EQ(tClass::forName("nQZYHQ100::tQWLatinStringPack", code), nullptr);
    EXPECT_LT(code, 0);
}

TEST(Broker, EveryStatusIsWordedWithItsCode) {
    struct Adder final : nQZWXJ100::iItemAdder<const wchar_t*> {
        void add(const wchar_t* const& item) override { text = item; }
        std::wstring text;
    };
    const auto wording = [](std::int32_t code, std::uint32_t language) {
        nQZTRQ100::tStatus2 status;
        status.code = code;
        Adder adder;
        nQZVJQ100::status2ToString(status, nQZKVQA100::tStatusStringLanguage{language}, adder);
        return adder.text;
    };

    EXPECT_EQ(wording(-200110, 2), L"Das Kennwort ist falsch. (-200110)");
    EXPECT_EQ(wording(-1, 0), L"The operation failed. (-1)");
    EXPECT_EQ(wording(1, 0), L"The operation raised a warning. (1)");
}

}  // namespace
}  // namespace standin
