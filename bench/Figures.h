// Collects the results of the benchmarks, and prints the figures that follow from them.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class Figures final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& /*context*/) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;

    /// Leaves out a figure whose benchmarks have not run.
    void print(std::ostream& out) const;

private:
    std::map<std::string, std::vector<double>> results_;  ///< By benchmark, one for each round.
};

}  // namespace bench
