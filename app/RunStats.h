#pragma once

#include <string>
#include <vector>

namespace app {

// What a run did, for the one line of JSON printed at the exit of a bot run.
class RunStats {
public:
    RunStats() { stepMicroseconds.reserve(1 << 16); }

    void RecordStep(double microseconds) { stepMicroseconds.push_back(microseconds); }
    long frames() const { return static_cast<long>(stepMicroseconds.size()); }
    double MedianStep() const;
    double MaxStep() const;

    // {"levels_won":…, "crashes":…, …} without a line break.
    std::string SummaryJson(int levelsWon, int crashes, long carsLaunched, int carsUnlocked, double gameSeconds,
                            double wallSeconds) const;

private:
    std::vector<double> stepMicroseconds;
};

} // namespace app
