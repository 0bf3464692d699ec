#include "tests/system/Crowd.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <thread>

#include "standin/rig/Rig.h"
#include "tests/Rendezvous.h"

namespace host {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 6;

/// Each has a count of its own: a shared one would order the threads, and hide races from the sanitizer.
struct Member {
    void perform(const Action& action) {
        HRESULT result = S_OK;
        try {
            result = action.run(turn).code;
        } catch (const standin::com::Failure& failure) {
            result = failure.code();
        }
        ++outcomes[action.name][result];
    }

    void performRounds(std::vector<Action> actions) {
        for (int round = 0; round < kRounds; ++round) {
            std::ranges::shuffle(actions, turn.random);
            for (const Action& action : actions) perform(action);
        }
    }

    Turn turn;
    Outcomes outcomes = {};
};

Outcomes sumOf(const std::vector<Member>& members) {
    Outcomes sum;
    for (const Member& member : members) {
        for (const auto& [action, results] : member.outcomes) {
            for (const auto& [result, count] : results) sum[action][result] += count;
        }
    }
    return sum;
}

}  // namespace

Outcomes Crowd::run(const ItemId& item, const std::vector<Action>& actions,
                    const std::function<void(Turn&)>& disturb) {
    std::vector<Member> members;
    for (int each = 0; each <= kThreads; ++each) members.push_back({nextTurn(item)});
    sink_.setAction([&, &caller = members.back()](const Notification& notification) {
        if (std::ranges::count(notification.items, item) == 0) return;
        caller.perform(actions[static_cast<std::size_t>(callsFromTheSink_++) % actions.size()]);
    });

    tests::Rendezvous start(kThreads + 1);
    std::atomic<int> busy = kThreads;
    std::vector<std::jthread> threads;
    for (std::size_t each = 0; each < kThreads; ++each) {
        threads.emplace_back([&, each] {
            start.arriveAndWait();
            members[each].performRounds(actions);
            --busy;
        });
    }
    threads.emplace_back([&, outsider = nextTurn(item)]() mutable {
        start.arriveAndWait();
        do {
            disturb(outsider);
            standin::rig::waitForEvents();
        } while (busy > 0);
    });
    threads.clear();

    // The first wait outlasts an action of the sink's that is under way, and the second what that has saved.
    sink_.setAction({});
    settle();
    settle();
    return sumOf(members);
}

void Crowd::settle() {
    const std::string marker = "Marker" + std::to_string(++markers_);
    standin::rig::add(marker, R"({"product": "Finch-8"})");
    if (!sink_.waitFor(Change::kAdded, standin::rig::idOf(marker))) {
        throw std::runtime_error("the expert has stopped reporting");
    }
}

}  // namespace host
