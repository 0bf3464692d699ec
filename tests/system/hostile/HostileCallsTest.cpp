// Whatever it is called with, the expert answers, and still works afterwards. MORWEN_HOSTILE_SEED and
// MORWEN_HOSTILE_CALLS choose another or a longer run. Each round has a seed of its own, one more than the
// last, so a round that fails can be run alone.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <iostream>
#include <set>

#include "standin/qzzelku/AllocationFaults.h"
#include "tests/system/SystemTest.h"
#include "tests/system/hostile/Assailant.h"
#include "tools/host/TagNames.h"
#include "tools/host/Text.h"

namespace host {
namespace {

namespace rig = standin::rig;

constexpr std::uint64_t kUsualCalls = 20'000;

/// Deletions wear the lab down, so each round begins with a new one.
constexpr std::uint64_t kCallsInService = 900;
constexpr std::uint64_t kCallsOutOfService = 50;
constexpr std::uint64_t kCallsPerRound = kCallsInService + 2 * kCallsOutOfService;

std::uint64_t setting(const char* name, std::uint64_t byDefault) {
    const char* text = std::getenv(name);
    return text ? std::stoull(text) : byDefault;
}

class HostileCalls : public SystemTest {
protected:
    void playRound(std::uint64_t seed) {
        const standin::AllocationWatch watch;
        startLab();
        attack(seed);
        stop();
        EXPECT_EQ(watch.totals().liveBlocks, 0U);
    }

    /// A method that only ever refuses has not been put to the test.
    void expectEveryMethodGotThrough() {
        const std::set<std::string> notImplemented{"ImportItem", "bag.SetLocalTime"};
        for (const auto& [method, answers] : tally_) {
            EXPECT_EQ(answers.contains(S_OK), !notImplemented.contains(method)) << method;
        }
    }

    void printTally() {
        for (const auto& [method, answers] : tally_) {
            std::cout << method << ':';
            for (const auto& [answer, count] : answers)
                std::cout << "  " << count << " x " << standin::com::toHex(static_cast<ULONG>(answer));
            std::cout << '\n';
        }
    }

private:
    void attack(std::uint64_t seed) {
        std::vector<Bag> items;
        for (const rig::Identity& object : rig::servedObjects()) items.push_back(expert().read(object.id));
        Dice dice(seed);
        Assailant assailant(expert(), items, dice, tally_);

        for (std::uint64_t call = 0; call < kCallsInService; ++call) assailant.callAnything();
        expectItStillWorks();

        const auto callOutOfService = [&] {
            for (std::uint64_t call = 0; call < kCallsOutOfService; ++call)
                call % 10 == 9 ? assailant.callLifeCycle() : assailant.callAnything();
        };
        expert().uninitialize();
        callOutOfService();

        const Expert newborn;
        assailant.turnOn(newborn);
        callOutOfService();
    }

    void expectItStillWorks() {
        // Changes are reported in order, so every earlier one has been once this one is.
        rig::add("Marker", R"({"product": "Finch-8"})");
        ASSERT_TRUE(sink().waitFor(Change::kAdded, id("Marker")));
        sink().take();

        std::vector<ItemId> served;
        for (const rig::Identity& object : rig::servedObjects()) {
            served.push_back(object.id);
            const Bag item = expert().properties(object.id).orThrow();
            EXPECT_EQ(narrow(item.get<std::wstring>(tag("Name"))), object.name);
        }
        EXPECT_EQ(expert().itemIds().orThrow(), served);

        const Bag request{{tag("ProductClass"), std::bit_cast<GUID>(rig::classOf("Wren-21"))},
                          {tag("IsSimulated"), true}};
        const ItemId created = expert().create(request).orThrow().get<std::wstring>(tag("ItemId"));
        EXPECT_THAT(expert().rename(created, L"Survivor"), Answers(S_OK));
        EXPECT_EQ(read("Survivor").get<std::wstring>(tag("Name")), L"Survivor");
        EXPECT_THAT(expert().remove(created), Answers(S_OK));
    }

    Tally tally_;
};

TEST_F(HostileCalls, EveryCallIsAnsweredAndTheExpertStillWorks) {
    const std::uint64_t calls = setting("MORWEN_HOSTILE_CALLS", kUsualCalls);
    std::uint64_t seed = setting("MORWEN_HOSTILE_SEED", 1);
    for (std::uint64_t made = 0; made < calls && !HasFailure(); made += kCallsPerRound, ++seed) {
        // Written at once, for a sanitizer ends the program where it stands.
        std::cout << "MORWEN_HOSTILE_SEED=" << seed << std::endl;
        playRound(seed);
    }
    printTally();
    if (calls >= kUsualCalls) expectEveryMethodGotThrough();
}

}  // namespace
}  // namespace host
