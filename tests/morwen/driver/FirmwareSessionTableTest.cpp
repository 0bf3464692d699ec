#include <array>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "morwen/driver/tFirmwareSessionTable.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/CallFaults.h"

namespace nQZMorwen100 {
namespace {

/// The table never looks behind the pointers, so any distinct addresses will do.
nQZWQJ100::iFirmwareSession* session(std::size_t number) {
    static std::array<char, 4> places{};
    return reinterpret_cast<nQZWQJ100::iFirmwareSession*>(&places.at(number));
}

TEST(FirmwareSessionTable, EachHandleGivesItsSessionBackOnce) {
    tFirmwareSessionTable table;
    std::int32_t status = 7;
    EXPECT_EQ(table.add(session(0), &status), 0xC0000000);
    EXPECT_EQ(table.add(session(1), &status), 0xC0000001);
    EXPECT_EQ(table.take(0xC0000001, &status), session(1));
    EXPECT_EQ(table.add(session(2), &status), 0xC0000002);
    EXPECT_EQ(status, 7);

    EXPECT_EQ(table.take(0xC0000001, &status), nullptr);
    EXPECT_EQ(status, -50020);
}

TEST(FirmwareSessionTable, AFailedCallChangesNothing) {
    tFirmwareSessionTable table;
    std::int32_t status = 0;
    const std::uint32_t handle = table.add(session(0), &status);

    std::int32_t earlier = -1;
    EXPECT_EQ(table.add(session(1), &earlier), 0xCFFFFFFF);
    EXPECT_EQ(table.take(handle, &earlier), nullptr);
    EXPECT_EQ(earlier, -1);
    {
        const standin::CallFault fault({.call = "acquire", .status = -2});
        EXPECT_EQ(table.take(handle, &status), nullptr);
        EXPECT_EQ(std::exchange(status, 0), -2);
    }
    {
        const standin::AllocationFault fault(1);
        EXPECT_EQ(table.add(session(1), &status), 0xCFFFFFFF);
        EXPECT_EQ(std::exchange(status, 0), -50352);
    }
    EXPECT_EQ(table.take(handle, &status), session(0));
}

TEST(FirmwareSessionTable, OneThatCouldNotBeBuiltSaysSoEveryTime) {
    const standin::CallFault fault({.call = "syncOpen", .status = -3});
    tFirmwareSessionTable table;
    std::int32_t adding = 7, taking = 0;
    EXPECT_EQ(table.add(session(0), &adding), 0xCFFFFFFF);
    EXPECT_EQ(table.take(0xC0000000, &taking), nullptr);
    EXPECT_EQ(adding, -3);
    EXPECT_EQ(taking, -3);
}

TEST(FirmwareSessionTable, ThreadsNeverGetEachOthersSessions) {
    tFirmwareSessionTable table;
    std::vector<std::jthread> threads;
    for (std::size_t number = 0; number < 4; ++number) {
        threads.emplace_back([&table, number] {
            std::int32_t status = 0;
            for (int round = 0; round < 500; ++round) {
                ASSERT_EQ(table.take(table.add(session(number), &status), &status), session(number));
            }
        });
    }
}

TEST(HandleMap, AfterWrappingItPassesOverTheLastHundredFreedAndThoseInUse) {
    constexpr std::uint32_t kFirst = 0xC0000000;
    tHandleMap map(kFirst + 102);
    std::int32_t status = 0;
    for (std::uint32_t i = 0; i <= 102; ++i) ASSERT_EQ(map.add(session(0), &status), kFirst + i);

    for (std::uint32_t i = 102; i >= 3; --i) map.remove(kFirst + i, &status);
    EXPECT_EQ(map.add(session(0), &status), 0xCFFFFFFF);
    EXPECT_EQ(std::exchange(status, 0), -50150);

    map.remove(kFirst + 1, &status);
    map.remove(kFirst + 2, &status);
    EXPECT_EQ(map.add(session(0), &status), kFirst + 101);
    EXPECT_EQ(map.add(session(0), &status), kFirst + 102);
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace nQZMorwen100
