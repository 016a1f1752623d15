#include "app/RunStats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace app {

double RunStats::MedianStep() const {
    if (stepMicroseconds.empty()) return 0.0;
    std::vector<double> sorted = stepMicroseconds;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

double RunStats::MaxStep() const {
    return stepMicroseconds.empty() ? 0.0 : *std::max_element(stepMicroseconds.begin(), stepMicroseconds.end());
}

std::string RunStats::SummaryJson(int levelsWon, int crashes, long carsLaunched, int carsUnlocked, double gameSeconds,
                                  double wallSeconds) const {
    auto rounded = [](double value) { return std::round(value * 1000.0) / 1000.0; };
    const nlohmann::ordered_json summary = {
        {"levels_won", levelsWon},        {"crashes", crashes},
        {"cars_launched", carsLaunched},  {"cars_unlocked", carsUnlocked}, {"frames", frames()},
        {"game_seconds", rounded(gameSeconds)}, {"wall_seconds", rounded(wallSeconds)},
        {"logic_us_median", rounded(MedianStep())}, {"logic_us_max", rounded(MaxStep())},
    };
    return summary.dump();
}

} // namespace app
