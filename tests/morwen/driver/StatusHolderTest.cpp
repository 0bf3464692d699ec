#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

#include "morwen/driver/StatusAdapters.h"
#include "morwen/driver/tExpertStringResources.h"
#include "morwen/driver/tStatusHolder.h"
#include "tests/morwen/driver/Statuses.h"

namespace nQZMorwen100 {
namespace {

using testing::HasSubstr;

TEST(StatusHolder, MergingKeepsTheFirstOfTheWorstWithItsPlace) {
    const struct {
        std::int32_t source, destination;
        bool taken;
    } cases[] = {{5, 0, true},  {-5, 0, true},   {-5, 7, true}, {5, 7, false},
                 {0, 7, false}, {-5, -7, false}, {5, -7, false}};
    for (const auto& [source, destination, taken] : cases) {
        tStatus2 merged = statusOf(destination, {"Old", 1});
        nStatus::mergeStatus2(statusOf(source, {"New", 2}), merged);
        EXPECT_EQ(merged.code, taken ? source : destination);
        EXPECT_STREQ(merged.getFile(), taken ? "New" : "Old") << source << " into " << destination;
    }
}

TEST(StatusHolder, AnAdapterLendsThePayloadsStatusAndBringsAWorseOneBack) {
    qzerr::Status payload;
    qzerr::setErrorCodeAndLocation(payload, 7, {"Old", 1});
    {
        nStatus::tErrorDataAdapter adapter(payload);
        EXPECT_EQ(adapter.status().code, 7);
        EXPECT_STREQ(adapter.status().getFile(), "Old");
        setStatus(adapter.status(), -5, {"New", 2});
    }
    EXPECT_EQ(payload.code, -5);
    EXPECT_THAT(payload.json, HasSubstr(R"("file":"New","line":2)"));
}

TEST(StatusHolder, WordsAWarningAndThrowsAnErrorWithItsPlace) {
    const tExpertStringResources strings;
    std::wstring text = L"untouched";
    const auto end = [&](std::int32_t code, const tExpertStringResources* wording) {
        return thrownBy([&] {
            checked(wording, &text, [&](tStatus2& status) { setStatus(status, code, {"Here", 9}); });
        });
    };

    EXPECT_EQ(end(0, &strings).code, 0);
    EXPECT_EQ(end(-4, nullptr).code, -4);
    EXPECT_EQ(text, L"untouched");

    EXPECT_EQ(end(5, &strings).code, 0);
    EXPECT_THAT(text, HasSubstr(L"(5)"));

    EXPECT_EQ(end(-6, &strings).getLine(), 9U);
    EXPECT_THAT(text, HasSubstr(L"(-6)"));
}

TEST(StatusHolder, LetsAnotherExceptionPass) {
    const auto failTwice = [](tStatus2& status) {
        setStatus(status, -1);
        throw std::range_error("the first");
    };
    EXPECT_THROW(checked(failTwice), std::range_error);
}

}  // namespace
}  // namespace nQZMorwen100
