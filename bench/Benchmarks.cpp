/*
 * Times the expert's calls on the rig of a Workbench, and weighs the heap that the module holds.
 * The workbench passes from one benchmark to the next, so each starts from a restart and then
 * lists or refreshes the items as its measurement requires. Where a timed loop has to repeat that
 * setup, it stops the clock meanwhile. Each benchmark leaves its result under kPerItem, and
 * Figures throws if it finds none there.
 */
#include "bench/Benchmarks.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <semaphore>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "qzqtafu/iStorageSession.h"
#include "qzqtafu/tStorageSessionWriterWithLock.h"
#include "standin/com/Object.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/CallFaults.h"

namespace bench {
namespace {

namespace com = standin::com;
using benchmark::Counter;
using benchmark::State;
using nQZTRQ100::tStatus2;
using standin::CallFault;

/// A stored attribute that means nothing to anyone.
constexpr nQZKVQ100::tAttributeID kScribble{99'999};

constexpr std::chrono::seconds kPatience{30};

/// `items` is what this thread handles in one iteration.
void reportTimePerItem(State& state, std::size_t items) {
    // The library divides this count by the elapsed seconds and inverts the quotient: 1,000 items
    // over 50 iterations make 50,000, and in 0.1 s that comes out as 0.000002 s an item. The
    // counts of several threads are added up, so each thread passes only its own share.
    const double handled = static_cast<double>(items) * static_cast<double>(state.iterations());
    state.counters[kPerItem] = Counter(handled, Counter::kIsRate | Counter::kInvert);
}

void readAll(IqvSysExpert& expert) {
    com::Ptr<IqvSysPropertyBagCollection> bags;
    com::check(qzsysCreatePropertyBagCollection(bags.put()), "qzsysCreatePropertyBagCollection");
    com::check(expert.GetAllItemProperties(bags.get()), "GetAllItemProperties");
}

void list(IqvSysExpert& expert) {
    com::Ptr<IqvSysEnumStringList> names;
    com::check(expert.EnumItemNames(names.put()), "EnumItemNames");
}

/// Waits for one notification that names a whole batch, without copying the names.
class BatchSink final : public com::Object<IqvSysNotificationHandler> {
public:
    explicit BatchSink(std::size_t size) : size_(static_cast<ULONG>(size)) {}

    // A notice that arrives before the wait is not lost, as the semaphore keeps it. The time limit
    // turns a notice that never comes into a failed run instead of a hang.
    void wait() {
        if (!heard_.try_acquire_for(kPatience)) throw std::runtime_error("the sink never heard of the batch");
    }

    HRESULT STDMETHODCALLTYPE Notify(void* /*context*/, ULONG /*kind*/,
                                     IqvSysEnumStringList* names) override {
        // Skip answers S_OK only if that many names were left. For a batch of 100, a notice of 99
        // names wakes nobody, and partial notices are not added together.
        if (names->Skip(size_) == S_OK) heard_.release();
        return S_OK;
    }

private:
    const ULONG size_;
    std::binary_semaphore heard_{0};
};

void releaseSession(nQZKVQ100::iStorageSession* session) {
    tStatus2 ignored;
    nQZKVQ100::tStorageSessionBuilderAndBroker::releaseSession(session, ignored);
}

/// Changes every item as another tool would. The clock is stopped until the save.
void saveChangeToAll(State& state, const Workbench& bench) {
    // Outlives the call, so that each save differs from the one before; writing the same number
    // again might not count as a change.
    static std::uint32_t value = 0;

    state.PauseTiming();
    ++value;
    tStatus2 status;
    // Declared before the writer and so destroyed after it, which keeps the session alive for as
    // long as the writer that was given it.
    const std::unique_ptr<nQZKVQ100::iStorageSession, decltype(&releaseSession)> session(
        nQZKVQ100::tStorageSessionBuilderAndBroker::getSession({}, status), &releaseSession);
    nQZKVQ100::tStorageSessionWriterWithLock writer(session.get(), status);
    for (const auto& item : bench.items()) writer.setAttributeU32(item.guid, kScribble, value, status);
    state.ResumeTiming();

    // The clock runs on through the return, so the end of the writer and the session's release
    // count as well.
    writer.save(status);
    if (status.isFatal()) throw std::runtime_error("the batch was not saved");
}

/// What breaks the item that the expert builds first, and keeps it broken.
struct Breakage {
    const char* atBuild;  ///< Fails once, as the first item is built; none for a healthy one.
    const char* lasting;  ///< Fails from then on, whatever asks.
};

// readBeside takes only atBuild from the variant it is given. It arms the lasting calls by name,
// from the two constants below, so the lasting call of a new variant has to be added there too.
constexpr Breakage kHealthy{nullptr, nullptr};
constexpr Breakage kBuiltShort{"getProductNumberForAPI", "getProductNumberForAPI"};
constexpr Breakage kUnreadable{"getClassIDForObject", "getStorageClassForObject"};

/// Every variant arms the same lasting faults, so that the stand-ins cost the same in each.
void readBeside(State& state, const Workbench& bench, const Breakage& breakage) {
    bench.restart();
    {
        // The inner scope limits this fault to the listing, so it is gone before the lasting ones
        // are armed. For kUnreadable, getClassIDForObject fails once during the listing, and
        // getStorageClassForObject fails from then on.
        std::optional<CallFault> once;
        if (breakage.atBuild) once.emplace(CallFault::Plan{.call = breakage.atBuild});
        list(bench.expert());
        if (once && !once->fired()) throw std::runtime_error("no item was broken");
    }
    const CallFault shortForGood({.call = kBuiltShort.lasting, .always = true});
    const CallFault unreadableForGood({.call = kUnreadable.lasting, .always = true});
    // Not refreshAll, which throws when the expert serves fewer items than the rig holds, as it
    // may with a broken one.
    readAll(bench.expert());

    // The first item is built first, and is the one that may be broken.
    std::vector<std::wstring> others;
    for (const auto& item : bench.items()) others.push_back(item.id);
    std::ranges::sort(others);
    // Dropped in the healthy variant too, so that all three read the same items: 9,999 out of
    // 10,000. The rig must hold at least one.
    others.erase(others.begin());
    IqvSysExpert& expert = bench.expert();
    for ([[maybe_unused]] const auto iteration : state) {
        for (const std::wstring& item : others) {
            com::Ptr<IqvSysPropertyBag> bag;
            com::check(expert.GetItemProperties(item.c_str(), bag.put()), "GetItemProperties");
        }
    }
    reportTimePerItem(state, others.size());
}

}  // namespace

void readAmongHealthy(State& state, const Workbench& bench) {
    readBeside(state, bench, kHealthy);
}

void readBesideBuiltShort(State& state, const Workbench& bench) {
    readBeside(state, bench, kBuiltShort);
}

void readBesideUnreadable(State& state, const Workbench& bench) {
    readBeside(state, bench, kUnreadable);
}

void readItems(State& state, const Workbench& bench) {
    // With 1,000 items on 4 threads the share is 250, and the thread with index 2 takes items 500
    // to 749. A remainder would go unread.
    const std::size_t share = bench.items().size() / static_cast<std::size_t>(state.threads());
    const auto items =
        std::span(bench.items()).subspan(share * static_cast<std::size_t>(state.thread_index()), share);
    IqvSysExpert& expert = bench.expert();

    // The other threads wait for this one at the head of the loop.
    if (state.thread_index() == 0) {
        bench.restart();
        bench.refreshAll();
    }
    for ([[maybe_unused]] const auto iteration : state) {
        for (const auto& item : items) {
            com::Ptr<IqvSysPropertyBag> bag;
            com::check(expert.GetItemProperties(item.id.c_str(), bag.put()), "GetItemProperties");
        }
    }
    reportTimePerItem(state, share);
}

void fillMaps(State& state, const Workbench& bench) {
    bench.restart();
    std::vector<std::vector<host::Properties::value_type>> items;
    for (const host::Bag& bag : bench.client().allProperties().orThrow()) {
        const host::Properties values = bag.values();
        items.emplace_back(values.begin(), values.end());
    }
    for ([[maybe_unused]] const auto iteration : state) {
        for (const auto& values : items) {
            host::Properties map;
            for (const auto& [tag, value] : values) map.try_emplace(tag, value);
            benchmark::DoNotOptimize(map);
        }
    }
    reportTimePerItem(state, items.size());
}

void listFirst(State& state, const Workbench& bench) {
    for ([[maybe_unused]] const auto iteration : state) {
        state.PauseTiming();
        bench.restart();
        state.ResumeTiming();
        list(bench.expert());
    }
    // The listing never counts its names. This call, which is off the clock, throws unless the
    // expert serves every item.
    bench.refreshAll();
    reportTimePerItem(state, bench.items().size());
}

void listAgain(State& state, const Workbench& bench) {
    bench.restart();
    list(bench.expert());
    for ([[maybe_unused]] const auto iteration : state) list(bench.expert());
    reportTimePerItem(state, bench.items().size());
}

void readAllFresh(State& state, const Workbench& bench) {
    bench.restart();
    bench.refreshAll();
    for ([[maybe_unused]] const auto iteration : state) readAll(bench.expert());
    reportTimePerItem(state, bench.items().size());
}

void readAllStale(State& state, const Workbench& bench) {
    for ([[maybe_unused]] const auto iteration : state) {
        state.PauseTiming();
        bench.restart();
        list(bench.expert());
        state.ResumeTiming();
        readAll(bench.expert());
    }
    reportTimePerItem(state, bench.items().size());
}

void changeAll(State& state, const Workbench& bench) {
    const auto sink = com::make<BatchSink>(bench.items().size());
    bench.restart();
    list(bench.expert());
    com::check(bench.client().setSink(sink.get()).code, "SetNotificationHandler");
    for ([[maybe_unused]] const auto iteration : state) {
        saveChangeToAll(state, bench);
        sink->wait();

        // The cache keeps what it is told until the next request.
        state.PauseTiming();
        list(bench.expert());
        state.ResumeTiming();
    }
    reportTimePerItem(state, bench.items().size());
}

void weighItems(State& state, const Workbench& bench) {
    for ([[maybe_unused]] const auto iteration : state) {
        bench.restart();
        // Set up after the restart, so that the refresh is what it watches. Each pass overwrites
        // the counter, which is a plain number and no rate: 6,144,000 live bytes over 1,000 items
        // leave 6,144, and Figures shows that as 6.00.
        const standin::AllocationWatch watch;
        bench.refreshAll();
        state.counters[kPerItem] =
            static_cast<double>(watch.totals().liveBytes) / static_cast<double>(bench.items().size());
    }
}

}  // namespace bench
