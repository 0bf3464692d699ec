#include "tests/system/faults/Sweep.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "qzcfghub/Results.h"
#include "standin/qzxrju/StringPacks.h"
#include "standin/qzzelku/PluggedDevice.h"
#include "standin/qzzelku/TestWork.h"
#include "tests/system/faults/LabExcerpt.h"
#include "tools/host/Text.h"

#ifndef _WIN32
#include "standin/win32/Clock.h"
#endif

namespace host {
namespace {

namespace rig = standin::rig;

/// What a fault left to be built again is tried again a second later, which the module's clock skips. Only
/// our own Win32 layer can move it.
void letASecondPass() {
#ifndef _WIN32
    constexpr DWORD kMoreThanASecond = 1100;
    standin::win32::moveClockOn(kMoreThanASecond);
#endif
}

/// How long a run waits for an addition once one has not come at all in the same sweep.
constexpr std::chrono::seconds kPatienceOnceInVain{2};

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
        note("expected", expected, found, &lacking);
    }

    /// `unmatched`, if given, gains the tags that `these` hold and `others` do not.
    void note(const char* label, const Items& these, const Items& others,
              std::set<std::uint32_t>* unmatched = nullptr) {
        for (const auto& [name, values] : these) {
            const Properties other = others.contains(name) ? others.at(name) : Properties();
            for (const auto& [tag, value] : values) {
                if (other.contains(tag) && other.at(tag) == value) continue;
                if (unmatched && !other.contains(tag)) unmatched->insert(tag);
                items.insert(name);
                tags.insert(tag);
                text += std::string(label) + ' ' + narrow(name) + ' ' + standin::com::toHex(tag) + ' ' +
                        describe(value) + '\n';
            }
        }
    }

    /// Whether nothing that was found is wrong, and none of `kept` is missing.
    bool onlyLacks(const std::set<std::uint32_t>& kept) const {
        return tags == lacking &&
               std::ranges::none_of(kept, [&](std::uint32_t tag) { return lacking.contains(tag); });
    }

    std::set<std::wstring> items;
    std::set<std::uint32_t> tags;
    std::set<std::uint32_t> lacking;  ///< Of those, the ones that only the expected items hold.
    std::string text;
};

/// Without what differs from run to run: the GUID of a new object, and the date of a self-calibration; and
/// without the markers with which a bench has settled.
std::string rigState() {
    nlohmann::json all = nlohmann::json::parse(rig::snapshot());
    for (auto family = all.begin(); family != all.end();) {
        if (family->is_object()) {
            for (auto object = family->begin(); object != family->end();)
                object = object.key().starts_with("Marker") ? family->erase(object) : std::next(object);
        }
        family = family->empty() ? all.erase(family) : std::next(family);
    }
    std::string state = all.dump(1);
    const auto cut = [&](const char* from, char to) {
        for (std::size_t at = 0; (at = state.find(from, at)) != std::string::npos;)
            state.erase(at, state.find(to, at) - at);
    };
    cut(R"("id":)", ',');
    cut(R"("selfCalibration": {)", '}');
    return state;
}

/// A notification of one item, with the name of its object, by which a new object is found in another run.
struct Told {
    Change change;
    ItemId item;
    std::string object;
};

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
    std::vector<Told> told;  ///< What the framework hears of once the action is done.
};

class Sweep {
public:
    Sweep(const Scenario& scenario, Fault::Kind kind, Framework framework)
        : scenario_(scenario), kind_(kind), framework_(framework) {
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
            Bench bench(expert_, framework_);
            bench.start();
            reference_.atStart = bench.freshItems();
        }
        std::map<std::string, ItemId> ids;
        const auto learnIds = [&] {
            for (const rig::Identity& object : rig::servedObjects()) ids[object.name] = object.id;
        };
        learnIds();

        Bench bench(expert_, framework_);
        const Action action = scenario_.prepare(bench);
        const std::size_t heardBefore = bench.heard().size();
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
        bench.letSettle();
        bench.settle();
        const auto nameOf = [&](const ItemId& id) {
            const auto named = std::ranges::find(ids, id, [](const auto& entry) { return entry.second; });
            return named == ids.end() ? std::string() : named->first;
        };
        const Notifications& heard = bench.heard();
        for (auto next = heard.begin() + static_cast<std::ptrdiff_t>(heardBefore); next != heard.end();
             ++next) {
            for (const ItemId& item : next->items) {
                if (!bench.isMarker(item)) reference_.told.push_back({next->change, item, nameOf(item)});
            }
        }
        const std::size_t settledAt = bench.heard().size();
        reference_.cached = bench.cachedItems();
        reference_.fresh = bench.freshItems();
        checkAnnouncements(bench, heardBefore, settledAt);
        checkKeptItems(bench);
        checkAgainstNewExpert(bench);
    }

    /// Answers whether the fault struck.
    bool runOnce(std::size_t nth) {
        rig::loadText(rig_);
        const standin::AllocationWatch watch;
        {
            Bench bench(expert_, framework_);
            const Action action = scenario_.prepare(bench);
            const std::size_t heardBefore = bench.heard().size();
            rig::takeJournal();
            Outcome outcome;
            bench.underFault(kind_, nth, [&] { outcome = action(); });
            site_ = bench.site();
            letASecondPass();

            // What an action that writes nothing has read is looked at before it is tried again, since a
            // second read would put right what the first has left wrong. A failure tells the framework to try
            // again, so then the second try comes first, as it does for an action that writes.
            const bool tryAgain = !checkOutcome(outcome);
            const bool listFirst = !scenario_.writes && outcome.reply.succeeded();
            if (tryAgain && !listFirst) checkSecondTry(outcome, action());
            // The module has to get there by itself. A marker comes only afterwards, to show that it goes on
            // reporting, and to make sure that nothing more comes.
            bench.letSettle();
            awaitWhatIsTold(bench);
            const std::size_t settledAt = bench.heard().size();
            const Listing listing = isRigAsExpected_ ? list(bench) : Listing();
            if (tryAgain && listFirst) checkSecondTry(outcome, action());
            const bool harmed = !checkItems(bench, listing);
            bench.settle();
            checkAnnouncements(bench, heardBefore, settledAt);
            checkKeptItems(bench);
            if (!harmed) checkAgainstNewExpert(bench);
            if (harmed) checkReportingAgain(bench);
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
        const std::vector<std::string> journal = rig::takeJournal();
        if (!asAfter || journal != reference_.journal) {
            // A warning tells the framework what was left undone of a change that was made. A success that
            // made none is untrue, whatever its text.
            const bool changed = !asBefore || !journal.empty();
            const bool warned =
                changed && !outcome.reply.text.empty() && outcome.reply.text != reference_.outcome.reply.text;
            if (!warned) lapse(Lapse::kNotAsAsked);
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

    /// Waits for each addition and removal that the run without a fault has brought, if the rig has come to
    /// the same, and for the announcements that the scenario expects. Any other "changed" depends on what an
    /// item finds as it is read.
    void awaitWhatIsTold(Bench& bench) {
        // A framework that keeps identifiers has no listing to find an item by: it hears of each that it does
        // not hold and has no identifier to read, whatever the rig has come to. Once an addition has not come
        // in this sweep, later runs wait less long for one, so that a module that has stopped telling them
        // is not waited for in every run.
        if (framework_ == Framework::kKeepsIdentifiers) {
            for (const rig::Identity& object : rig::servedObjects()) {
                if (bench.isMarker(object.id)) continue;
                if (!bench.comesToHold(object.id, waitedInVain_ ? kPatienceOnceInVain : kPatience)) {
                    // One that an allowance excuses says nothing of whether the module still tells them.
                    if (!lapse(Lapse::kUnannounced)) waitedInVain_ = true;
                    return;
                }
            }
        }
        if (!scenario_.writes && reference_.announcements.empty()) return;
        if (rigState() != reference_.rigAfter) return;
        for (const Told& told : reference_.told) {
            const bool expected =
                told.change != Change::kChanged ||
                std::ranges::count(reference_.announcements, std::pair(told.change, told.item)) != 0;
            if (!expected) continue;
            const ItemId item = rig::contains(told.object) ? rig::idOf(told.object) : told.item;
            // A listing may have handed the framework a new item before its addition could be told.
            if (told.change == Change::kAdded && wasListed(bench, item)) continue;
            // A framework that keeps identifiers may have read that it does not exist before it could be
            // told.
            if (told.change == Change::kRemoved && bench.learnedGone(item)) continue;
            if (!bench.comesToHear(told.change, item)) {
                lapse(Lapse::kUnannounced);
                return;
            }
        }
    }

    /// Plays what the framework has heard, and the listings that handed it items, against what it knew, from
    /// the start to the items served at the end, and counts what it heard since `from`. An item is added only
    /// while the framework does not know it, and removed or changed only while it does. An addition or
    /// removal is heard once if it happened, and otherwise never. A "changed" asks the framework to read an
    /// item again: it is heard for each item that changed, and of no other, except in a comparison, which
    /// follows a missed event or a notification that could not be delivered. What an observation has to put
    /// off, such as a board that may take a changed cable, is looked at again, so an item that changed may be
    /// heard of twice. A comparison cannot tell which items have changed, so it names every item that the
    /// framework knows and has not just heard of as added; it is made once, so requests after everything has
    /// settled bring none, and no addition or removal either. From `settledAt` on, the items are read anew,
    /// and a read that finds other values than the item had says so with a "changed" of its own.
    void checkAnnouncements(Bench& bench, std::size_t from, std::size_t settledAt) {
        // What a read may still have to say comes first, and then what the next request looks at again.
        bench.settle();
        bench.listed();
        bench.settle();
        const std::size_t quietFrom = bench.heard().size();
        bench.listed();
        bench.settle();

        std::set<ItemId> known, removed;
        // A listing hands over an item whose addition is being told, for the framework may have heard of it
        // already; when it has not, it hears of it with the next addition that is told, which may come after
        // the removals of the same announcement.
        std::map<ItemId, std::size_t> listedAt;
        std::set<ItemId> justAdded;
        // An item that the framework has asked for by name, such as one that it has just created, may say
        // that it changed before a listing or an addition has handed it over; one that has been removed may
        // not.
        const std::vector<ItemId> serving = servedItems(bench);
        const auto isServed = [&](const ItemId& id) { return std::ranges::count(serving, id) != 0; };
        const auto mayRead = [&](const ItemId& id) { return isServed(id) && !removed.contains(id); };
        std::map<std::pair<Change, ItemId>, std::size_t> times;
        bool wrong = false;
        const Notifications& heard = bench.heard();
        // What is heard while a listing runs may come before or after it. The listing leaves out what is
        // told as removed meanwhile.
        const auto isFirstAdditionSince = [&](std::size_t since, std::size_t at) {
            return std::none_of(heard.begin() + static_cast<std::ptrdiff_t>(since),
                                heard.begin() + static_cast<std::ptrdiff_t>(at),
                                [](const Notification& n) { return n.change == Change::kAdded; });
        };
        const auto take = [&](const Bench::Listing& made) {
            for (const ItemId& item : made.items) {
                const bool goneMeanwhile = std::any_of(
                    heard.begin() + static_cast<std::ptrdiff_t>(made.began),
                    heard.begin() + static_cast<std::ptrdiff_t>(made.ended), [&](const Notification& n) {
                        return n.change == Change::kRemoved && std::ranges::count(n.items, item) != 0;
                    });
                if (!goneMeanwhile && known.insert(item).second) listedAt[item] = made.ended;
            }
        };
        // An answer that an item does not exist ends its holding as its removal does.
        const auto letGo = [&](const Bench::Gone& gone) {
            known.erase(gone.item);
            removed.insert(gone.item);
        };
        auto listing = bench.listings().begin();
        auto gone = bench.answeredGone().begin();
        for (std::size_t at = 0; at < heard.size(); ++at) {
            for (; listing != bench.listings().end() && listing->ended <= at; ++listing) take(*listing);
            for (; gone != bench.answeredGone().end() && gone->at <= at; ++gone) letGo(*gone);
            const Notification& next = heard[at];
            const std::set<ItemId> items(next.items.begin(), next.items.end());
            const bool isComparison =
                next.change == Change::kChanged && std::ranges::all_of(known, [&](const ItemId& id) {
                    return items.contains(id) || justAdded.contains(id);
                });
            for (const ItemId& item : next.items) {
                switch (next.change) {
                case Change::kAdded:
                    wrong = wrong || (!known.insert(item).second &&
                                      !(listedAt.contains(item) && isFirstAdditionSince(listedAt[item], at)));
                    removed.erase(item);
                    break;
                case Change::kRemoved:
                    wrong = wrong || known.erase(item) == 0;
                    removed.insert(item);
                    break;
                case Change::kChanged: wrong = wrong || (!known.contains(item) && !mayRead(item)); break;
                }
                // A look that was put off may still come, but no comparison, addition or removal.
                const bool isNews = next.change != Change::kChanged || (isComparison && known.size() > 1);
                wrong = wrong || (at >= quietFrom && isNews && !bench.isMarker(item));
                const bool isRead = next.change == Change::kChanged && at >= settledAt;
                if (!isComparison && !isRead && at >= from) ++times[{next.change, item}];
            }
            justAdded = next.change == Change::kAdded ? items : std::set<ItemId>();
        }
        for (; listing != bench.listings().end(); ++listing) take(*listing);
        for (; gone != bench.answeredGone().end(); ++gone) letGo(*gone);

        const Expected expected = expectedAnnouncements();
        for (const auto& [told, count] : times) {
            const bool isExpected = expected.may.contains(told);
            // An item that a listing left out comes in by itself.
            const bool cameIn = told.first == Change::kAdded && isServed(told.second);
            // Only the events say which items change; elsewhere an item that a fault left wrong says so
            // itself.
            const bool mayChange = told.first == Change::kChanged && reference_.announcements.empty();
            const bool once = count == 1 || (told.first == Change::kChanged && (isExpected || mayChange));
            wrong = wrong || !once || (!isExpected && !cameIn && !mayChange && !bench.isMarker(told.second));
        }
        for (const auto& told : expected.must) {
            const bool given = told.first == Change::kAdded && wasListed(bench, told.second);
            const bool learned = told.first == Change::kRemoved && bench.learnedGone(told.second);
            wrong = wrong || !(times.contains(told) || given || learned);
        }
        wrong = wrong || !std::ranges::equal(known, servedItems(bench));
        if (wrong) lapse(Lapse::kMisannounced, heardText(heard));
        // Once every removal was due to be told, a framework that reads a held item finds it there.
        if (std::ranges::any_of(bench.answeredGone(), &Bench::Gone::afterSettling))
            lapse(Lapse::kUnannounced, heardText(heard));
    }

    /// What a framework that lists is given. A framework that keeps identifiers does not list, for a listing
    /// would hand it every item and mend what is checked: it is served what the rig serves.
    static std::vector<ItemId> servedItems(const Bench& bench) {
        if (bench.lists()) return bench.expert().itemIds().orThrow();
        const standin::TestWork ownWork;
        std::vector<ItemId> served;
        for (const rig::Identity& object : rig::servedObjects()) served.push_back(object.id);
        std::ranges::sort(served);
        return served;
    }

    static bool wasListed(const Bench& bench, const ItemId& item) {
        return std::ranges::any_of(
            bench.listings(), [&](const auto& made) { return std::ranges::count(made.items, item) != 0; });
    }

    struct Expected {
        std::set<std::pair<Change, ItemId>> may;   ///< Each may be heard.
        std::set<std::pair<Change, ItemId>> must;  ///< Additions and removals that happened here too.
    };

    /// What the run without a fault told, and what the scenario expects, with objects by their names: an
    /// addition is due if the object is there, a removal if it is not.
    Expected expectedAnnouncements() const {
        Expected expected;
        for (const auto& [change, item] : reference_.announcements) {
            expected.may.emplace(change, item);
            if (change != Change::kChanged) expected.must.emplace(change, item);
        }
        for (const Told& told : reference_.told) {
            const bool isThere = !told.object.empty() && rig::contains(told.object);
            const std::pair<Change, ItemId> heard(told.change, isThere ? rig::idOf(told.object) : told.item);
            expected.may.insert(heard);
            const bool happened = told.change == Change::kAdded ? isThere : !isThere;
            if (told.change != Change::kChanged && happened) expected.must.insert(heard);
        }
        return expected;
    }

    /// A framework that keeps identifiers finds each item that it was given as it has heard, once everything
    /// is quiet: one whose removal it heard after it was last handed over is not there, and every other one
    /// is, as is its object. A listing hands over what it returns and was not heard removed meanwhile, when
    /// it ends.
    void checkKeptItems(Bench& bench) {
        if (framework_ != Framework::kKeepsIdentifiers) return;
        const Notifications& heard = bench.heard();
        // Where in what was heard each item was last handed over, and last removed.
        std::map<ItemId, std::size_t> givenAt, removedAt;
        for (std::size_t at = 0; at < heard.size(); ++at) {
            for (const ItemId& item : heard[at].items) {
                if (heard[at].change == Change::kAdded) givenAt[item] = at + 1;
                if (heard[at].change == Change::kRemoved) removedAt[item] = at + 1;
            }
        }
        // An answer that an item does not exist follows what was heard before it, and any read that answered
        // it before.
        for (const Bench::Gone& gone : bench.answeredGone())
            removedAt[gone.item] = std::max(removedAt[gone.item], gone.at);
        for (const Bench::Listing& made : bench.listings()) {
            for (const ItemId& item : made.items) {
                const bool goneMeanwhile = removedAt.contains(item) && removedAt.at(item) > made.began;
                if (!goneMeanwhile) givenAt[item] = std::max(givenAt[item], made.ended);
            }
        }
        std::set<ItemId> served;
        {
            const standin::TestWork ownWork;
            for (const rig::Identity& object : rig::servedObjects()) served.insert(object.id);
        }
        std::string wrong;
        for (const ItemId& item : bench.kept()) {
            if (!givenAt.contains(item) && !removedAt.contains(item)) continue;
            const bool held = givenAt.contains(item) &&
                              (!removedAt.contains(item) || givenAt.at(item) > removedAt.at(item));
            const HRESULT code = bench.expert().properties(item).code;
            const bool agrees = held ? code == S_OK && served.contains(item)
                                     : code == QVSYS_E_ITEM_NOT_EXIST && !served.contains(item);
            if (!agrees)
                wrong += narrow(item) + (held ? " held" : " heard removed") + " answers " +
                         standin::com::toHex(static_cast<std::uint32_t>(code)) + '\n';
        }
        if (wrong.empty()) return;
        Difference difference;
        difference.text = wrong + heardText(heard).text;
        lapse(Lapse::kMisannounced, difference);
    }

    /// Items go by the names of their objects where the rig still has them.
    static Difference heardText(const Notifications& heard) {
        std::map<ItemId, std::string> names;
        for (const rig::Identity& object : rig::servedObjects()) names[object.id] = object.name;
        Difference told;
        for (const Notification& notification : heard) {
            told.text += describe(notification.change);
            for (const ItemId& item : notification.items)
                told.text += ' ' + (names.contains(item) ? names.at(item) : narrow(item));
            told.text += '\n';
        }
        return told;
    }

    /// The items as a framework that only lists them sees them, one by one and all at once.
    struct Listing {
        Items cached, listed;
    };

    static Listing list(const Bench& bench) { return {bench.cachedItems(), bench.listedItems()}; }

    /// Answers whether the items are right, or the rig is not as it was meant to be, so that nothing can be
    /// said.
    bool checkItems(Bench& bench, const Listing& listing) {
        if (!std::exchange(isRigAsExpected_, true)) return true;
        const Items fresh = bench.freshItems();
        if (fresh == reference_.fresh) {
            for (const Items* items : {&listing.cached, &listing.listed}) {
                if (*items != reference_.cached) lapse(Lapse::kStaleItem, {*items, reference_.cached});
            }
            return true;
        }
        const Difference difference(fresh, reference_.fresh);
        lapse(fresh.size() < reference_.fresh.size() ? Lapse::kMissingItem : Lapse::kWrongItem, difference);
        require(difference.items.size() == 1 || kind_ == Fault::Kind::kAllLaterAllocations,
                "one fault has harmed several items", difference.text);
        return false;
    }

    /// Once the module is quiet, a framework that lists its items finds what a new expert over the same
    /// storage shows, whatever the fault left behind: what the module could read again, it has read again by
    /// now.
    void checkAgainstNewExpert(const Bench& bench) {
        const Items own = bench.listedItems();
        Items fresh;
        {
            const Expert other;
            Bench newcomer(other);
            require(newcomer.start().succeeded(), "a new expert did not start");
            if (scenario_.language != 0) other.setLanguage(scenario_.language);
            fresh = newcomer.listedItems();
        }
        std::erase_if(fresh, [](const auto& item) { return item.first.starts_with(L"Marker"); });
        require(own == fresh, "the items differ from a new expert's", Difference(own, fresh).text);
    }

    /// An item that is wrong has to be put right by the storage reporting its object again.
    void checkReportingAgain(Bench& bench) {
        for (const rig::Identity& object : rig::servedObjects()) {
            if (rig::contains(object.name)) rig::remove(object.name);
        }
        rig::loadText(rig_);
        bench.settle();
        const Items again = bench.freshItems();
        require(again == reference_.atStart, "reporting it again did not help",
                Difference(again, reference_.atStart).text);
    }

    /// Answers whether an allowance excuses it.
    bool lapse(Lapse lapse, const Difference& difference = {}) {
        const bool allowed = std::ranges::any_of(scenario_.allowances, [&](const Allowance& allowance) {
            return allowance.lapses.contains(lapse) && allowance.sites.contains(site_) &&
                   (allowance.tags.empty() || std::ranges::includes(allowance.tags, difference.tags)) &&
                   (allowance.kept.empty() || difference.onlyLacks(allowance.kept)) &&
                   (allowance.kinds.empty() || allowance.kinds.contains(kind_));
        });
        require(allowed, kLapseTexts.at(static_cast<std::size_t>(lapse)), difference.text);
        return allowed;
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
    const Framework framework_;
    const rig::Scope scope_;
    const Expert expert_;
    std::string rig_;
    Reference reference_;
    std::string site_;
    bool isRigAsExpected_ = true;
    /// An addition has not come in this sweep within the patience that no working module needs.
    bool waitedInVain_ = false;
    std::set<std::pair<std::string, std::string>> complaints_;
};

}  // namespace

std::size_t sweep(const Scenario& scenario, Fault::Kind kind, Framework framework) {
    return Sweep(scenario, kind, framework).run();
}

}  // namespace host
