/*
 * Gathers a run's figures and turns them into one JSON object. Each step time is counted in a
 * logarithmic histogram, from which Percentile later estimates the median without keeping single
 * times. SummaryJson joins these with the counters passed in and the values set beforehand, so the
 * setters must run before it.
 */
#include "app/RunStats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace app {

int RunStats::BucketOf(double microseconds) {
    // Written as a negation so that NaN also lands in bucket 0 instead of reaching the logarithm.
    if (!(microseconds > smallest)) return 0;
    const double index = std::log(microseconds / smallest) / std::log(ratio);
    // Capped while still a double, because converting a value too large for int is undefined. For
    // example, 0.02 µs gives ln 2 / ln 1.005 ≈ 138.98, so bucket 138.
    return static_cast<int>(std::min(index, static_cast<double>(bucketCount - 1)));
}

void RunStats::RecordStep(double microseconds) {
    ++buckets[BucketOf(microseconds)];
    ++frameCount;
    maxStep = std::max(maxStep, microseconds);
}

// The middle of the bucket that holds the step at that rank.
double RunStats::Percentile(double fraction) const {
    if (frameCount == 0) return 0.0;
    // Ranks count from 0: with 10 frames, 0.5 gives rank 5, the sixth smallest, and 1.0 is held at
    // 9.
    const long rank = std::min(frameCount - 1, static_cast<long>(fraction * static_cast<double>(frameCount)));
    long seen = 0;
    for (int bucket = 0; bucket < bucketCount; ++bucket) {
        seen += buckets[bucket];
        // A bucket's middle can lie above every recorded step: a single step of 0.01 µs has the
        // middle 0.010025, which maxStep brings back to 0.01.
        if (seen > rank) return std::min(maxStep, smallest * std::pow(ratio, bucket + 0.5));
    }
    return maxStep;
}

void RunStats::NoteLevelsWon(int levelsWon) {
    if (levelsWon > 0 && !rssAfterFirstLevel) rssAfterFirstLevel = ResidentKb();
}

long RunStats::ResidentKb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    // The file counts in pages: with 4096-byte pages, 500 resident pages make 2000 KiB.
    return read ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

std::string RunStats::SummaryJson(int levelsWon, int crashes, int continues, int restarts, long carsLaunched, int carsUnlocked, double gameSeconds,
                                  double wallSeconds) const {
    auto rounded = [](double value) { return std::round(value * 1000.0) / 1000.0; };
    nlohmann::ordered_json summary = {
        {"levels_won", levelsWon},
        {"crashes", crashes},
        {"continues", continues},
        {"restarts", restarts},
        {"cars_launched", carsLaunched},
        {"cars_unlocked", carsUnlocked},
        {"frames", frames()},
        {"game_seconds", rounded(gameSeconds)},
        {"wall_seconds", rounded(wallSeconds)},
        {"logic_us_median", rounded(MedianStep())},
        {"logic_us_max", rounded(MaxStep())},
        // Game time played per second of the run's wall clock, the bot's own thinking included.
        {"speed", wallSeconds > 0.0 ? std::round(gameSeconds / wallSeconds * 10.0) / 10.0 : 0.0},
    };
    // The key is absent when no level win was noted, rather than 0.
    if (rssAfterFirstLevel) summary["rss_kb_start"] = *rssAfterFirstLevel;
    summary["rss_kb_end"] = ResidentKb();
    summary["saved"] = savedAtExit;
    summary["videos"] = videos;
    summary["interstitials"] = interstitials;
    summary["coins"] = score.coins;
    summary["near_misses"] = score.nearMisses;
    if (!coinsFromFile)
        summary["coins_value"] = score.coinsValue;
    else if (coinsInFile)
        summary["coins_value"] = *coinsInFile;
    else
        summary["coins_value"] = nullptr;
    summary["wallet"] = score.wallet;
    return summary.dump();
}

} // namespace app
