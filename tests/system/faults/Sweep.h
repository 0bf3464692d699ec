// Fails the Nth step of an action, for N = 1, 2, ... until the action gets through untouched, and holds each
// run against one without a fault. No allowance covers a crash, a hang, a leak or a second try that fails.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tests/system/faults/Allowance.h"
#include "tests/system/faults/Bench.h"

namespace host {

struct Outcome {
    Reply reply;
    Items answer = {};
};

/// What is swept. It is run a second time, without the fault, unless it has changed the rig as it should.
using Action = std::function<Outcome()>;

struct Announcement {
    Change change;
    std::string object;
};

struct Scenario {
    std::string name;
    std::vector<std::string> objects;        ///< The part of the lab that it needs.
    std::function<Action(Bench&)> prepare;   ///< Not subject to the fault.
    std::vector<Allowance> allowances = {};  ///< Every other lapse fails the test.
    bool writes = false;                     ///< The action has to reach the storage or a device.
    std::vector<Announcement> announcements = {};
    ULONG language = 0;  ///< What the action leaves the expert speaking, if not its first language.
};

inline void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

/// Answers the number of faults that struck.
std::size_t sweep(const Scenario& scenario, Fault::Kind kind, Framework framework = Framework::kLists);

}  // namespace host
