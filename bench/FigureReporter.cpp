/*
 * Converts the benchmark library's results to microseconds and passes them to Figure.
 */
#include "bench/FigureReporter.h"

#include "bench/Report.h"

namespace bench {

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // The time comes in the run's own unit, so it goes through seconds: 250 with a multiplier
        // of 1e6 is 0.00025 s, printed as 250.
        double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        Figure(run.run_name.function_name, seconds * 1e6, "us");
    }
}

void RunRegisteredBenchmarks() {
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
}

} // namespace bench
