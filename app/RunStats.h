#pragma once

#include "app/ScoreTally.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// What a run did, for the one line of JSON printed at the exit of a bot run. Step times go into a
// fixed histogram of buckets 0.5 % wide, so a run of any length keeps the same few kilobytes and the
// median is within 0.5 % of the exact one.
class RunStats {
public:
    void RecordStep(double microseconds);
    long frames() const { return frameCount; }
    double MedianStep() const { return Percentile(0.5); }
    double Percentile(double fraction) const;
    double MaxStep() const { return maxStep; }

    // Takes the resident memory the first time a level has been won, as the flat line to compare
    // the end of a long run with.
    void NoteLevelsWon(int levelsWon);
    void SetSaved(bool saved) { savedAtExit = saved; }
    // After a failed save the wallet in memory is not what the file holds: coins_value then tells the
    // file's (null when the file cannot be read back).
    void SetCoinsInFile(std::optional<long> coins) { coinsInFile = coins, coinsFromFile = true; }
    // The ads the host showed: rewarded videos and interstitials.
    void SetHostCounts(int videosShown, int interstitialsShown) {
        videos = videosShown;
        interstitials = interstitialsShown;
    }

    // {"levels_won":…, "crashes":…, …, "speed": game seconds per wall second, …} without a line break.
    std::string SummaryJson(int levelsWon, int crashes, int continues, int restarts, long carsLaunched, int carsUnlocked, double gameSeconds,
                            double wallSeconds) const;

    // Resident memory of this process in KiB (0 when it cannot be read).
    static long ResidentKb();

    // Coins, near misses and the wallet, for the summary.
    ScoreTally score;

private:
    static constexpr double smallest = 0.01; // µs; anything faster lands in the first bucket
    static constexpr double ratio = 1.005;
    static constexpr int bucketCount = 4700; // up to ≈ 1.4e8 µs; slower steps land in the last one

    static int BucketOf(double microseconds);

    std::array<std::uint32_t, bucketCount> buckets{};
    long frameCount = 0;
    double maxStep = 0.0;
    std::optional<long> rssAfterFirstLevel;
    bool savedAtExit = true;
    bool coinsFromFile = false;
    std::optional<long> coinsInFile;
    int videos = 0;
    int interstitials = 0;
};

} // namespace app
