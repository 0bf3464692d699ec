// Runs every benchmark once a round, so that whatever else the machine is doing falls on both sides of a
// ratio alike, and prints the figures from the medians.
#include <cstddef>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "bench/Benchmarks.h"
#include "bench/Figures.h"

namespace bench {
namespace {

constexpr std::size_t kSmallRig = 100;
constexpr std::size_t kMiddleRig = 1'000;
constexpr std::size_t kLargeRig = 10'000;
constexpr int kManyThreads = 4;

struct Effort {
    int rounds;
    double seconds;  ///< The least that one benchmark is timed for in a round.
};

constexpr Effort kThorough{.rounds = 7, .seconds = 0.2};
constexpr Effort kQuick{.rounds = 1, .seconds = 0.001};

/// Keeps a rig for as long as the benchmarks ask for the same one.
class Workshop {
public:
    /// Any of a benchmark's threads may be the first to ask.
    const Workbench& benchOf(std::size_t items) {
        const std::scoped_lock lock(mutex_);
        if (!bench_ || bench_->items().size() != items) return bench_.emplace(items);
        return *bench_;
    }

private:
    std::mutex mutex_;  ///< Guards the workbench.
    std::optional<Workbench> bench_;
};

/// Work on one thread is timed by that thread's processor time, and the rest by the wall clock.
void registerBenchmarks(Workshop& workshop, double seconds) {
    const auto add = [&](const std::string& name, auto* measure, std::size_t items) {
        const auto run = [=, &workshop](benchmark::State& state) { measure(state, workshop.benchOf(items)); };
        return benchmark::RegisterBenchmark((name + '/' + std::to_string(items)).c_str(), run)
            ->MinTime(seconds);
    };
    for (const std::size_t items : {kSmallRig, kLargeRig}) {
        add("list", listFirst, items);
        add("listAgain", listAgain, items);
        add("allFresh", readAllFresh, items);
        add("allStale", readAllStale, items);
        add("change", changeAll, items)->UseRealTime();
    }
    add("readHealthy", readAmongHealthy, kLargeRig);
    add("readBuiltShort", readBesideBuiltShort, kLargeRig);
    add("readUnreadable", readBesideUnreadable, kLargeRig);
    add("read", readItems, kMiddleRig);
    add("fillMaps", fillMaps, kMiddleRig);
    add("oneThread", readItems, kMiddleRig)->UseRealTime();
    add("fourThreads", readItems, kMiddleRig)->UseRealTime()->Threads(kManyThreads);
    add("heap", weighItems, kMiddleRig)->MinTime(kQuick.seconds);
}

void run(const Effort& effort) {
    Workshop workshop;
    registerBenchmarks(workshop, effort.seconds);
    Figures figures;
    for (int round = 0; round < effort.rounds; ++round) benchmark::RunSpecifiedBenchmarks(&figures);
    figures.print(std::cout);
}

}  // namespace
}  // namespace bench

int main(int count, char** arguments) try {
    benchmark::Initialize(&count, arguments);
    const bool quick = count == 2 && arguments[1] == std::string_view("--quick");
    if (count > 1 && !quick) {
        std::cerr << "usage: scripts/bench [--quick] [--benchmark_filter=PATTERN]\n";
        return 2;
    }
    bench::run(quick ? bench::kQuick : bench::kThorough);
    if (quick) std::cout << "A quick run shows only that the benchmarks work; its times mean nothing.\n";
    return 0;
} catch (const std::exception& failure) {
    std::cerr << "bench: " << failure.what() << '\n';
    return 1;
}
