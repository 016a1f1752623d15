#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    bool verbose = false;             // print the detail lines of the log too
    std::optional<double> seconds; // stop after this much game time
    std::filesystem::path dataDir;
    int windowWidth = 540;
    int windowHeight = 960;
    std::filesystem::path screenshot; // empty: none
    std::optional<double> crashShot;  // with a window: stop this many seconds after the first crash
    std::optional<int> printLayout;   // print this level's layout as JSON and exit
    bool bot = false;                 // the automatic player plays
    int levelsToWin = 0;              // with --bot: stop after this many won levels (0: play on)
    bool reckless = false;            // with --bot: launch without watching the trains
    double linger = 0.0;              // with --bot: seconds on a won level before the next
    std::optional<std::string> quality; // "auto", "low" or "high"; saved as "quality" (unset: the saved one, else auto)
    double botMistakes = 0.0;         // with --bot: chance per platform of one unsafe launch
    std::uint32_t botSeed = 0;        // with --bot-mistakes: which sequence of mistakes
    std::optional<int> startLevel;    // saved as the level before the first load
    bool dataDirGiven = false;        // --data-dir was on the command line
    std::filesystem::path record;     // write what came from outside to this replay file
    std::filesystem::path replay;     // play this replay file back headless
    bool replayOfWindow = false;      // that file was recorded in a window: its host behaved as a window's

    // The simulated host app and analytics.
    std::string ads = "ready";            // ready | none | alternate: which readiness queries answer true
    std::string channel;                  // the host's channel string; empty is the test channel
    std::filesystem::path hostLog;        // every host message as a JSON line; empty: none
    std::filesystem::path hostInject;     // host answers to deliver at given game times; empty: none
    std::filesystem::path analytics;      // every analytics report as a JSON line; empty: dropped
    std::optional<std::array<int, 3>> date; // year, month, day the device's calendar answers
    std::optional<std::string> language;    // "zh" or "en"; unset: the device's locale decides
};

// Parses the command line. Returns the exit code to leave with when the
// program should not run (--help, bad options); otherwise nothing.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);

// $XDG_DATA_HOME/tarvik, else ~/.local/share/tarvik, else ./tarvik-data.
std::filesystem::path DefaultDataDir();

} // namespace app
