#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// Prints each benchmark run as one figure: its name, the mean time per iteration in µs.
class FigureReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;
};

// Runs the benchmarks registered so far through the figure reporter, then forgets them.
void RunRegisteredBenchmarks();

} // namespace bench
