// A randomized check, outside the usual test run: a framework that lists once and then follows only the
// notifications, while the storage moves and one-shot faults strike, ends with what a fresh listing shows,
// and the module's items are those of a new expert. A run that ends wrong prints its seed, so that it can be
// run again: SOAK_FIRST_SEED=n SOAK_SEEDS=1. Timing decides as much as the seed, so it also prints each value
// that differs, the moves and the faults that struck, and what the framework heard of the item and read.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/TestWork.h"
#include "tests/system/SystemTest.h"
#include "tools/host/TagNames.h"
#include "tools/host/Text.h"

namespace host {
namespace {

namespace rig = standin::rig;

constexpr std::uint32_t kItemId = 0x101D000, kUsbInterface = 0x101B000;
constexpr int kSteps = 12;

std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text ? std::strtoull(text, nullptr, 10) : otherwise;
}

using Picture = std::map<ItemId, Properties>;

/// The objects that the storage moves, and what it does to them.
const std::vector<std::string> kObjects{
    "UsbDev",   "Dev1",        "Dev1Acc0",         "Dev2",  "SimPxi",    "Embedded", "EmbeddedMod2",
    "Switch1",  "Switch1Dev1", "Switch1Dev1Card2", "Merx1", "Merx1Mod4", "Qub1",     "Qub1Mod7",
    "Chassis1", "Chassis1Mod1"};

/// What a move does to an object that is there.
constexpr std::array<const char*, 6> kMoves{"unplug", "plug", "rename", "touch", "remove and add", "remove"};

/// Calls that read the storage or a device as items are built and refreshed, and what a look reads.
const std::vector<const char*> kFaultedCalls{"getName",
                                             "isPresent",
                                             "getAttributeString",
                                             "getAttributeU32",
                                             "getParent",
                                             "getChildren",
                                             "isInInvalidState",
                                             "status2ToString",
                                             "queryInterface",
                                             "getAttribute",
                                             "getDeviceU32Attribute",
                                             "getClassIDForObject",
                                             "getStorageClassForObject",
                                             "isSimulated",
                                             "openReader",
                                             "getSession"};

class Soak : public SystemTest {
protected:
    /// Answers whether the run ended right.
    bool run(std::uint64_t seed);

private:
    void move(std::mt19937_64& random);
    void strike(std::mt19937_64& random);
    void follow(Picture& picture, std::set<ItemId>& unread, const Notifications& heard);
    /// Notes what happened, for a run that ends wrong: a move, a fault that struck, or what the framework
    /// heard of `item` or read of it.
    void note(std::string what, const ItemId& item = {}, const Properties* read = nullptr);
    /// Prints what happened, with what the framework read of the values that ended wrong.
    void printTimeline(const std::map<ItemId, std::set<std::uint32_t>>& wrong);
    static Picture staticOf(const std::vector<Bag>& bags, const Tags& dynamic);
    /// Returns once every change so far has been reported, with what was heard, markers and all.
    Notifications quiet();

    int markers_ = 0;

    struct Event {
        std::string what;
        ItemId item;
        Properties read;
    };
    std::mutex timelineLock_;  ///< Guards the timeline, which the thread of the faults writes too.
    std::vector<Event> timeline_;
    /// The rig's name of each object that it has served in this run.
    std::map<ItemId, std::string> names_;

    const nlohmann::json lab_ = nlohmann::json::parse(std::ifstream(rig::labPath()));
};

void Soak::move(std::mt19937_64& random) {
    const standin::TestWork ownWork;
    const std::string& object = kObjects[random() % kObjects.size()];
    const std::string fields = lab_.at("objects").at(object).dump();
    rig::Batch batch;
    std::string what = "add";
    if (rig::contains(object)) {
        const std::uint64_t kind = random() % kMoves.size();
        switch (kind) {
        case 0: batch.unplug(object); break;
        case 1: batch.plug(object); break;
        case 2: batch.rename(object, object + "x").rename(object + "x", object); break;
        case 3: batch.setAttribute(object, 4242, R"({"u32": )" + std::to_string(random() % 100) + "}"); break;
        // It comes back in the same batch.
        case 4: batch.remove(object).add(object, fields); break;
        default: batch.remove(object); break;
        }
        what = kMoves[kind];
    } else {
        batch.add(object, fields);
    }
    try {
        batch.commit();
    } catch (const std::exception&) {
        // Its carrier has gone, or the batch wants a name that is taken: the storage refuses, and moves on.
        what += " (refused)";
    }
    for (auto& [item, name] : servedNames()) names_[item] = std::move(name);
    note(what + ' ' + object);
}

void Soak::strike(std::mt19937_64& random) {
    bool fired = false;
    if (random() % 2 == 0) {
        const std::uint64_t nth = 1 + random() % 40;
        {
            const standin::AllocationFault fault(nth);
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % 5));
            fired = fault.fired();
        }
        if (fired) note("  allocation " + std::to_string(nth) + " failed");
    } else {
        const char* call = kFaultedCalls[random() % kFaultedCalls.size()];
        const std::uint64_t nth = 1 + random() % 4;
        {
            const standin::CallFault fault({.call = call, .status = -50150, .nth = nth});
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % 5));
            fired = fault.fired();
        }
        if (fired) note("  call " + std::to_string(nth) + " of " + call + " failed");
    }
}

void Soak::note(std::string what, const ItemId& item, const Properties* read) {
    const standin::TestWork ownWork;
    const std::scoped_lock lock(timelineLock_);
    timeline_.push_back({std::move(what), item, read ? *read : Properties{}});
}

void Soak::printTimeline(const std::map<ItemId, std::set<std::uint32_t>>& wrong) {
    const auto nameOf = [&](const ItemId& item) {
        return names_.contains(item) ? names_.at(item) : narrow(item);
    };
    std::cout << "  the moves, the faults that struck, and what the framework heard and read:\n";
    for (const auto& [what, item, read] : timeline_) {
        if (item.empty()) {
            std::cout << "    " << what << '\n';
            continue;
        }
        std::cout << "      " << nameOf(item) << ": " << what;
        if (wrong.contains(item) && what == "read") {
            for (const std::uint32_t tag : wrong.at(item)) {
                const auto value = read.find(tag);
                std::cout << ", " << nameOfTag(tag) << ' '
                          << (value == read.end() ? "none" : describe(value->second));
            }
        }
        std::cout << '\n';
    }
}

/// Reads what it hears of as added or changed, as a framework does, and tries again later what it could not;
/// but it lets go of an item that it is told does not exist.
void Soak::follow(Picture& picture, std::set<ItemId>& unread, const Notifications& heard) {
    for (const Notification& notification : heard) {
        for (const ItemId& item : notification.items) {
            note(std::string("heard ") + describe(notification.change), item);
            if (notification.change == Change::kRemoved) {
                picture.erase(item);
                unread.erase(item);
            } else {
                unread.insert(item);
            }
        }
    }
    for (auto next = unread.begin(); next != unread.end();) {
        const Answer<Bag> read = expert().properties(*next);
        if (!read.succeeded()) {
            note("read answered " + standin::com::toHex(static_cast<ULONG>(read.code)), *next);
            // An item that does not exist is no longer held, and no removal of it is told.
            if (read.code == QVSYS_E_ITEM_NOT_EXIST) {
                picture.erase(*next);
                next = unread.erase(next);
            } else {
                ++next;
            }
            continue;
        }
        picture[*next] = read.value.values();
        note("read", *next, &picture[*next]);
        next = unread.erase(next);
    }
}

Picture Soak::staticOf(const std::vector<Bag>& bags, const Tags& dynamic) {
    Picture picture;
    for (const Bag& bag : bags) {
        Properties values = bag.values();
        std::erase_if(values, [&](const auto& value) {
            return std::ranges::binary_search(dynamic, value.first & ~kIndexBits);
        });
        picture[bag.get<std::wstring>(kItemId)] = std::move(values);
    }
    return picture;
}

Notifications Soak::quiet() {
    const std::string name = "Marker" + std::to_string(markers_++);
    rig::add(name, R"({"product": "Wren-21", "present": false})");
    const ItemId marker = id(name);
    if (!hears(Change::kAdded, marker))
        throw std::runtime_error("the expert has stopped reporting additions");
    rig::plug(name);
    if (!hears(Change::kChanged, marker))
        throw std::runtime_error("the expert has stopped reporting changes");
    return sink().take();
}

bool Soak::run(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    sink().take();
    startLab();
    markers_ = 0;
    timeline_.clear();
    names_ = servedNames();
    Picture picture;
    std::set<ItemId> unread;
    for (const ItemId& item : expert().itemIds().orThrow()) unread.insert(item);
    follow(picture, unread, {});

    std::atomic<bool> moving = true;
    std::thread faults([&, strikes = std::mt19937_64(seed ^ 0x5eed)]() mutable {
        while (moving) strike(strikes);
    });
    for (int step = 0; step < kSteps; ++step) {
        move(random);
        follow(picture, unread, sink().take());
    }
    moving = false;
    faults.join();

    // What a fault left to be tried again is tried no sooner than a second after its last try. The framework
    // then follows until there is nothing more to hear, and reads once more what it could not read.
    letASecondPass();
    follow(picture, unread, quiet());
    follow(picture, unread, sink().take());
    std::vector<Bag> listed = expert().allProperties().orThrow();
    follow(picture, unread, quiet());

    Tags dynamic;
    Picture fresh;
    {
        const Expert other;
        const auto newcomer = standin::com::make<Sink>();
        other.setSink(newcomer.get());
        standin::com::check(other.initialize().code, "Initialize");
        for (const ItemId& item : other.itemIds().orThrow()) {
            for (const std::uint32_t tag : other.dynamicTags(item).orThrow()) dynamic.push_back(tag);
        }
        std::ranges::sort(dynamic);
        fresh = staticOf(other.allProperties().orThrow(), dynamic);
        other.uninitialize();
    }
    Picture own = staticOf(expert().allProperties().orThrow(), dynamic);
    Picture seen = staticOf(listed, dynamic);
    listed.clear();
    for (auto& [item, values] : picture) {
        std::erase_if(values, [&](const auto& value) {
            return std::ranges::binary_search(dynamic, value.first & ~kIndexBits);
        });
    }
    const auto names = servedNames();
    // The markers come and go with the checks themselves.
    for (Picture* each : {&picture, &seen, &own, &fresh}) {
        std::erase_if(*each, [&](const auto& item) {
            return names.contains(item.first) && names.at(item.first).starts_with("Marker");
        });
    }
    // A USB device that does not say which interface it is on keeps showing the last that it said, which only
    // the expert that heard it knows.
    for (Picture* each : {&own, &fresh}) {
        for (auto& [item, values] : *each) values.erase(kUsbInterface);
    }
    std::map<ItemId, std::set<std::uint32_t>> wrong;
    const auto report = [&](const char* what, const Picture& found, const Picture& expected) {
        if (found == expected) return true;
        std::cout << "seed " << seed << ": " << what << '\n';
        for (const auto& [item, values] : expected) {
            const std::string name = names.contains(item) ? names.at(item) : "(gone)";
            if (!found.contains(item)) {
                std::cout << "  lacks " << name << '\n';
                wrong[item];
                continue;
            }
            for (const auto& [tag, value] : values) {
                const auto other = found.at(item).find(tag);
                if (other == found.at(item).end() || other->second != value) {
                    std::cout << "  " << name << ' ' << nameOfTag(tag) << ' ' << standin::com::toHex(tag)
                              << ": " << (other == found.at(item).end() ? "none" : describe(other->second))
                              << " where " << describe(value) << '\n';
                    wrong[item].insert(tag);
                }
            }
        }
        for (const auto& [item, values] : found) {
            if (expected.contains(item)) continue;
            std::cout << "  has " << (names_.contains(item) ? names_.at(item) : narrow(item)) << " too\n";
            wrong[item];
        }
        return false;
    };
    const bool right = report("the framework's picture differs from a fresh listing", picture, seen) &
                       report("the module's items differ from a new expert's", own, fresh);
    if (!right) printTimeline(wrong);
    stop();
    return right;
}

TEST_F(Soak, AFrameworkThatFollowsTheNotificationsEndsWithWhatTheStorageHolds) {
    const std::uint64_t first = fromEnvironment("SOAK_FIRST_SEED", 1);
    const std::uint64_t seeds = fromEnvironment("SOAK_SEEDS", 200);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(fromEnvironment("SOAK_SECONDS", 600));
    std::size_t ran = 0, wrong = 0;
    for (std::uint64_t seed = first; seed < first + seeds && std::chrono::steady_clock::now() < until;
         ++seed) {
        ++ran;
        if (!run(seed)) ++wrong;
    }
    std::cout << ran << " runs, " << wrong << " ended wrong\n";
    EXPECT_EQ(wrong, 0U);
}

}  // namespace
}  // namespace host
