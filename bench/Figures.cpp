/*
 * Turns the results of all rounds into a table of ratios, each held against a target. ReportRuns
 * files the results under their benchmark's name as the rounds go by, and print, called after the
 * last round, divides the medians. Names alone tie the rows to the benchmarks, so a name changed
 * where it is registered must change in kFigures too, or its row drops out without a word.
 */
#include "bench/Figures.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <sstream>

#include "bench/Benchmarks.h"

namespace bench {
namespace {

constexpr double kMicrosecond = 1e-6;
constexpr double kKibibyte = 1024;

enum class Bound { kAtMost, kAtLeast };

/// The result of one benchmark over that of another. Without another, it is a size in KiB.
struct Figure {
    const char* title;
    const char* measured;
    const char* against;
    Bound bound;
    double target;
};

using enum Bound;

// clang-format off
constexpr auto kFigures = std::to_array<Figure>({
    {"GetItemProperties / filling a std::map", "read/1000",        "fillMaps/1000",    kAtMost,  2.5},
    {"10,000 / 100 items: first listing",      "list/10000",       "list/100",         kAtMost,  2},
    {"  GetAllItemProperties, fresh",          "allFresh/10000",   "allFresh/100",     kAtMost,  2},
    {"  GetAllItemProperties, stale",          "allStale/10000",   "allStale/100",     kAtMost,  2},
    {"  a batch, from save to sink",           "change/10000",     "change/100",       kAtMost,  2},
    {"  EnumItemNames, once all are cached",   "listAgain/10000",  "listAgain/100",    kAtMost,  1.5},
    {"a read beside one of 10,000 built short", "readBuiltShort/10000", "readHealthy/10000", kAtMost, 1.2},
    {"  the same, beside one unreadable",     "readUnreadable/10000", "readHealthy/10000", kAtMost, 1.2},
    {"time of a read on 1 thread / on 4",      "oneThread/1000",   "fourThreads/1000", kAtLeast, 2.5},
    {"heap of an item, in KiB",                "heap/1000",        nullptr,            kAtMost,  8},
});
// clang-format on

double median(std::vector<double> values) {
    std::ranges::sort(values);
    // For 7 values both indexes are 3; for 4 values they are 1 and 2, and the mean of the two is
    // taken. An empty list would be indexed out of range, so print asks only for names that have a
    // result.
    return (values[(values.size() - 1) / 2] + values[values.size() / 2]) / 2;
}

std::string fixed(double value, int decimals) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

void printRow(std::ostream& out, const std::string& title, const std::string& times,
              const std::string& figure, const std::string& target) {
    constexpr int kTitleWidth = 40;
    constexpr int kTimesWidth = 16;
    constexpr int kFigureWidth = 9;
    out << std::left << std::setw(kTitleWidth) << title << std::right << std::setw(kTimesWidth) << times
        << std::setw(kFigureWidth) << figure << "   " << target << '\n';
}

std::string describeTarget(const Figure& figure, double value) {
    // Compares the exact value, not the printed one: 2.004 against a limit of 2 shows as 2.00 and
    // is still missed.
    const bool met = figure.bound == kAtMost ? value <= figure.target : value >= figure.target;
    return (figure.bound == kAtMost ? "<= " : ">= ") + fixed(figure.target, 1) + (met ? "" : "  missed");
}

}  // namespace

void Figures::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregates that the library works out itself, such as a mean over repetitions, would
        // otherwise count as extra rounds.
        if (run.run_type != Run::RT_Iteration) continue;
        // function_name leaves out suffixes that the library appends, such as /real_time, so it
        // equals the names in kFigures.
        results_[run.run_name.function_name].push_back(run.counters.at(kPerItem));
    }
}

void Figures::print(std::ostream& out) const {
    printRow(out, "", "us per item", "figure", "target");
    for (const Figure& figure : kFigures) {
        if (!results_.contains(figure.measured) || (figure.against && !results_.contains(figure.against))) {
            continue;
        }
        const double measured = median(results_.at(figure.measured));
        // A size has no second benchmark; its bytes are divided by 1,024 instead.
        const double against = figure.against ? median(results_.at(figure.against)) : kKibibyte;
        const std::string times =
            fixed(measured / kMicrosecond, 2) + " / " + fixed(against / kMicrosecond, 2);
        const double value = measured / against;
        printRow(out, figure.title, figure.against ? times : "", fixed(value, 2),
                 describeTarget(figure, value));
    }
}

}  // namespace bench
