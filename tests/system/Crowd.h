// Makes many threads use one item at once, and keeps count of how their calls end.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tools/host/Expert.h"
#include "tools/host/Sink.h"

namespace host {

/// What one thread has at hand.
struct Turn {
    std::size_t below(std::size_t limit) { return random() % limit; }

    template <class T>
    T oneOf(const std::vector<T>& choices) {
        return choices[below(choices.size())];
    }

    const Expert& expert;
    const ItemId item;
    std::mt19937 random;
};

/// A call that fails may throw its result instead of answering it.
struct Action {
    std::string name;
    std::function<Reply(Turn&)> run;
};

/// For each action, how often it came to each result.
using Outcomes = std::map<std::string, std::map<HRESULT, int>>;

class Crowd {
public:
    Crowd(const Expert& expert, Sink& sink) : expert_(expert), sink_(sink) {}

    /// Eight threads go through the actions, each in orders of its own, and the sink takes one whenever it
    /// hears of the item. A ninth thread repeats `disturb` for as long as they are busy.
    Outcomes run(const ItemId& item, const std::vector<Action>& actions,
                 const std::function<void(Turn&)>& disturb);

    /// Returns once everything that has been saved so far has reached the cache and the sink.
    void settle();

    int callsFromTheSink() const noexcept { return callsFromTheSink_; }

private:
    Turn nextTurn(const ItemId& item) { return {expert_, item, std::mt19937(++seed_)}; }

    const Expert& expert_;
    Sink& sink_;
    std::uint32_t seed_ = 0;
    int markers_ = 0;
    int callsFromTheSink_ = 0;
};

}  // namespace host
