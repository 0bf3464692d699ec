/*
 * Checks the text made from three bytes in both character widths, and how a missing output, an
 * earlier error or a failed allocation shows in the status and the name.
 */
#include <gmock/gmock.h>

#include "standin/qzzelku/AllocationFaults.h"
#include "vamolinkname/LinkName.h"

namespace vamolinkname {
namespace {

TEST(LinkName, ReplacesTheTextByThreeUpperCaseBytes) {
    qzerr::Status status;
    qzqtl::String narrow;
    makeLinkName(0x0A, 0x1B, 0x2C, &narrow, status);
    EXPECT_EQ(narrow.view(), "vamo:0A:1B:2C");

    qzqtl::WString wide;
    // Forty characters are more than the thirteen of the result, so leftovers would show.
    wide.resize(40, status);
    makeLinkNameW(0xFF, 0x00, 0x80, &wide, status);
    EXPECT_EQ(wide.view(), L"vamo:FF:00:80");
    EXPECT_EQ(status.code, 0);
}

TEST(LinkName, AMissingOutputIsAnErrorThatStopsLaterCalls) {
    qzerr::Status status, wideStatus;
    makeLinkName(1, 2, 3, nullptr, status);
    makeLinkNameW(1, 2, 3, nullptr, wideStatus);
    EXPECT_EQ(status.code, -52005);
    EXPECT_EQ(wideStatus.code, -52005);
    EXPECT_THAT(status.json, testing::HasSubstr("LinkName.cpp"));

    // status still holds -52005 from above, so this call has to leave the name empty.
    qzqtl::String name;
    makeLinkName(1, 2, 3, &name, status);
    EXPECT_EQ(name.view(), "");
}

TEST(LinkName, EitherAllocationMayFail) {
    for (const std::size_t nth : {1U, 2U}) {
        const standin::AllocationFault fault(nth);
        qzerr::Status status;
        qzqtl::WString name;
        makeLinkNameW(1, 2, 3, &name, status);
        EXPECT_EQ(status.code, -52000);
        EXPECT_EQ(name.view(), L"");
    }
}

}  // namespace
}  // namespace vamolinkname
