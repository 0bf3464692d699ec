#include "tests/system/faults/Sweep.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "standin/qzxrju/StringPacks.h"
#include "standin/qzzelku/PluggedDevice.h"
#include "tests/system/faults/LabExcerpt.h"
#include "tools/host/Text.h"

namespace host {
namespace {

namespace rig = standin::rig;

/// In the order of Lapse.
constexpr std::array kLapseTexts{
    "success was reported for what was not done as asked",
    "failure was reported for what was done",
    "a failure left a part of its work",
    "success came with other values",
    "a change was not announced",
    "a change was announced twice, out of order, or without having happened",
    "an item shows wrong values until it is refreshed",
    "an item is missing",
    "an item is wrong",
};

/// How the items that were found differ from those that were expected.
struct Difference {
    Difference() = default;

    Difference(const Items& found, const Items& expected) {
        note("found", found, expected);
        note("expected", expected, found);
    }

    void note(const char* label, const Items& these, const Items& others) {
        for (const auto& [name, values] : these) {
            const Properties other = others.contains(name) ? others.at(name) : Properties();
            for (const auto& [tag, value] : values) {
                if (other.contains(tag) && other.at(tag) == value) continue;
                items.insert(name);
                tags.insert(tag);
                text += std::string(label) + ' ' + narrow(name) + ' ' + standin::com::toHex(tag) + ' ' +
                        describe(value) + '\n';
            }
        }
    }

    std::set<std::wstring> items;
    std::set<std::uint32_t> tags;
    std::string text;
};

/// Without what differs from run to run: the GUID of a new object, and the date of a self-calibration.
std::string rigState() {
    std::string state = rig::snapshot();
    const auto cut = [&](const char* from, char to) {
        for (std::size_t at = 0; (at = state.find(from, at)) != std::string::npos;)
            state.erase(at, state.find(to, at) - at);
    };
    cut(R"("id":)", ',');
    cut(R"("selfCalibration": {)", '}');
    return state;
}

/// What a run comes to when nothing fails.
struct Reference {
    Items atStart;
    std::string rigBefore;
    std::string rigAfter;
    std::vector<std::string> journal;
    Outcome outcome;
    Items cached;
    Items fresh;
    std::vector<std::pair<Change, ItemId>> announcements;
};

class Sweep {
public:
    Sweep(const Scenario& scenario, Fault::Kind kind) : scenario_(scenario), kind_(kind) {
        std::vector<std::string> objects = scenario.objects;
        objects.emplace_back(Bench::kMarkerProduct);
        rig_ = labExcerpt(objects);
    }

    std::size_t run() {
        rehearse();
        if (testing::Test::HasFailure()) return 0;
        for (std::size_t nth = 1;; ++nth) {
            const testing::ScopedTrace trace(__FILE__, __LINE__, "fault number " + std::to_string(nth));
            if (!runOnce(nth)) return nth - 1;
        }
    }

private:
    void rehearse() {
        rig::loadText(rig_);
        {
            Bench bench(expert_);
            bench.start();
            reference_.atStart = bench.freshItems();
        }
        std::map<std::string, ItemId> ids;
        const auto learnIds = [&] {
            for (const rig::Identity& object : rig::servedObjects()) ids[object.name] = object.id;
        };
        learnIds();

        Bench bench(expert_);
        const Action action = scenario_.prepare(bench);
        reference_.rigBefore = rigState();
        rig::takeJournal();
        reference_.outcome = action();
        reference_.rigAfter = rigState();
        reference_.journal = rig::takeJournal();
        EXPECT_THAT(reference_.outcome.reply, Answers(S_OK));
        EXPECT_EQ(reference_.rigAfter != reference_.rigBefore || !reference_.journal.empty(),
                  scenario_.writes);

        learnIds();
        for (const auto& [change, object] : scenario_.announcements)
            reference_.announcements.emplace_back(change, ids.at(object));
        bench.settle();
        reference_.cached = bench.cachedItems();
        reference_.fresh = bench.freshItems();
    }

    /// Answers whether the fault struck.
    bool runOnce(std::size_t nth) {
        rig::loadText(rig_);
        const standin::AllocationWatch watch;
        {
            Bench bench(expert_);
            const Action action = scenario_.prepare(bench);
            rig::takeJournal();
            Outcome outcome;
            bench.underFault(kind_, nth, [&] { outcome = action(); });
            site_ = bench.site();

            if (!checkOutcome(outcome)) checkSecondTry(outcome, action());
            bench.letSettle();
            checkAnnouncements(bench);
            bench.settle();
            checkItems(bench);
        }
        require(watch.totals().liveBlocks == 0, "memory has leaked");
        require(rig::usage() == standin::Usage{}, "not given back", testing::PrintToString(rig::usage()));
        require(standin::liveStringPackCount() == 0, "a string pack has leaked");
        require(standin::deviceObserverCount() == 0, "a device observer has leaked");
        require(!GetModuleHandleW(L"qvs.dll"), "the storage runtime stays loaded");
        return !site_.empty();
    }

    /// Answers whether the rig has changed in a way that leaves nothing to try again.
    bool checkOutcome(const Outcome& outcome) {
        const std::string now = rigState();
        const bool asBefore = now == reference_.rigBefore;
        const bool asAfter = now == reference_.rigAfter;
        if (!outcome.reply.succeeded()) {
            require(!site_.empty(), "it failed by itself", testing::PrintToString(outcome.reply));
            if (!asBefore) lapse(asAfter ? Lapse::kDoneYetFailed : Lapse::kPartlyDone);
            return asAfter && !asBefore;
        }
        if (!asAfter || rig::takeJournal() != reference_.journal) {
            lapse(Lapse::kNotAsAsked);
            isRigAsExpected_ = asAfter || asBefore;
        } else if (outcome.answer != reference_.outcome.answer) {
            lapse(Lapse::kOtherAnswer, {outcome.answer, reference_.outcome.answer});
        }
        return !asBefore;
    }

    void checkSecondTry(const Outcome& first, const Outcome& second) {
        // A listing that has left its only item out answers S_FALSE both times.
        const bool worked =
            second.reply.code == S_OK || (first.reply.succeeded() && second.reply.succeeded());
        require(worked, "the second try failed", testing::PrintToString(second.reply));
        require(second.answer == reference_.outcome.answer, "the second try gave other values",
                Difference(second.answer, reference_.outcome.answer).text);
        require(rigState() == reference_.rigAfter, "the second try did not do what was asked");
    }

    /// The module has to get there by itself, so the marker that makes sure of the order comes afterwards.
    void checkAnnouncements(Bench& bench) {
        if (reference_.announcements.empty()) return;
        for (const auto& [change, item] : reference_.announcements) {
            if (!bench.comesToHear(change, item)) lapse(Lapse::kUnannounced);
        }
        bench.settle();

        // Where each change was heard. An object that cannot be looked at is reported later than the others,
        // and a framework may hear "changed" of an item that has not changed, or for a second reason.
        std::map<std::pair<Change, ItemId>, std::vector<std::size_t>> heardAt;
        const Notifications& heard = bench.heard();
        for (std::size_t at = 0; at < heard.size(); ++at) {
            for (const ItemId& item : heard[at].items) heardAt[{heard[at].change, item}].push_back(at);
        }
        bool wrong = false;
        for (const auto& [told, at] : heardAt) {
            if (told.first == Change::kChanged) continue;
            const bool expected = std::ranges::count(reference_.announcements, told) != 0;
            wrong = wrong || (expected ? at.size() != 1 : !bench.isMarker(told.second));
        }
        for (const auto& before : reference_.announcements) {
            for (const auto& after : reference_.announcements) {
                if (&before >= &after || before.second != after.second) continue;
                if (!heardAt.contains(before) || !heardAt.contains(after)) continue;
                wrong = wrong || heardAt[before].front() >= heardAt[after].back();
            }
        }
        if (wrong) lapse(Lapse::kMisannounced, heardText(heard));
    }

    static Difference heardText(const Notifications& heard) {
        Difference told;
        for (const Notification& notification : heard) {
            told.text += describe(notification.change);
            for (const ItemId& item : notification.items) told.text += ' ' + narrow(item);
            told.text += '\n';
        }
        return told;
    }

    void checkItems(Bench& bench) {
        if (!std::exchange(isRigAsExpected_, true)) return;
        const Items cached = bench.cachedItems();
        const Items fresh = bench.freshItems();
        if (fresh == reference_.fresh) {
            if (cached != reference_.cached) lapse(Lapse::kStaleItem, {cached, reference_.cached});
            return;
        }
        const Difference difference(fresh, reference_.fresh);
        lapse(fresh.size() < reference_.fresh.size() ? Lapse::kMissingItem : Lapse::kWrongItem, difference);
        require(difference.items.size() == 1 || kind_ == Fault::Kind::kAllLaterAllocations,
                "one fault has harmed several items", difference.text);

        for (const rig::Identity& object : rig::servedObjects()) {
            if (rig::contains(object.name)) rig::remove(object.name);
        }
        rig::loadText(rig_);
        bench.settle();
        const Items again = bench.freshItems();
        require(again == reference_.atStart, "reporting it again did not help",
                Difference(again, reference_.atStart).text);
    }

    void lapse(Lapse lapse, const Difference& difference = {}) {
        const bool allowed = std::ranges::any_of(scenario_.allowances, [&](const Allowance& allowance) {
            return allowance.lapses.contains(lapse) && allowance.sites.contains(site_) &&
                   (allowance.tags.empty() || std::ranges::includes(allowance.tags, difference.tags));
        });
        require(allowed, kLapseTexts.at(static_cast<std::size_t>(lapse)), difference.text);
    }

    /// One mistake shows in many runs, so each complaint is made once for a site.
    void require(bool condition, const std::string& complaint, const std::string& detail = {}) {
        if (condition || !complaints_.emplace(site_, complaint).second) return;
        ADD_FAILURE() << "After a fault in " << (site_.empty() ? "nothing" : site_) << ": " << complaint
                      << '\n'
                      << detail;
    }

    const Scenario& scenario_;
    const Fault::Kind kind_;
    const rig::Scope scope_;
    const Expert expert_;
    std::string rig_;
    Reference reference_;
    std::string site_;
    bool isRigAsExpected_ = true;
    std::set<std::pair<std::string, std::string>> complaints_;
};

}  // namespace

std::size_t sweep(const Scenario& scenario, Fault::Kind kind) {
    return Sweep(scenario, kind).run();
}

}  // namespace host
