// What is measured. Each benchmark leaves one result, the counter kPerItem: seconds, or for the heap bytes.
// The timed code calls the module's interfaces directly, with none of the host's conveniences in between.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/Workbench.h"

namespace bench {

inline constexpr const char* kPerItem = "perItem";

/// GetItemProperties of fresh items, and the release of each bag. Threads share the items out among them.
void readItems(benchmark::State& state, const Workbench& bench);

/// Fills a std::map with the values of each item, and destroys it.
void fillMaps(benchmark::State& state, const Workbench& bench);

/// The first EnumItemNames of an expert, which builds every item.
void listFirst(benchmark::State& state, const Workbench& bench);

/// EnumItemNames once every item is cached.
void listAgain(benchmark::State& state, const Workbench& bench);

/// GetItemProperties of fresh items, each of the items but one in turn. That one is healthy too; or it was
/// built short, or could not be read at all, and stays so.
void readAmongHealthy(benchmark::State& state, const Workbench& bench);
void readBesideBuiltShort(benchmark::State& state, const Workbench& bench);
void readBesideUnreadable(benchmark::State& state, const Workbench& bench);

/// GetAllItemProperties of fresh items, and the release of the bags.
void readAllFresh(benchmark::State& state, const Workbench& bench);

/// The same after the first listing, when every item has yet to read the storage and its device.
void readAllStale(benchmark::State& state, const Workbench& bench);

/// From the save of a change to every item until the sink has heard of them all.
void changeAll(benchmark::State& state, const Workbench& bench);

/// The bytes that the module has asked for and still holds once every item is cached and refreshed.
void weighItems(benchmark::State& state, const Workbench& bench);

}  // namespace bench
