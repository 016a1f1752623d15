/*
 * Turns the command line into an AppOptions and works out the default data folder. Plain flags and
 * options with a natural default are bound straight to the struct; the others go into local
 * variables that are copied over after cli.parse has returned. The checks attached to options run
 * inside that parse, so a refused value ends in the catch block and the code below it can rely on
 * the ranges. The result is an exit code when the program should stop, and nothing when it should
 * go on.
 */
#include "app/AppOptions.h"

#include "app/OptionChecks.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <limits>

namespace app {

namespace {
// Held as long long because WholeBetween takes its bounds in that type. Options checked against it
// fit their int targets without overflow.
constexpr long long intMax = std::numeric_limits<int>::max();
constexpr double maxSeconds = 1e6; // eleven and a half days of game time
} // namespace

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset. Otherwise the empty path joined with
    // "tarvik" would be a relative folder that depends on where the program was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tarvik";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tarvik";
    return std::filesystem::current_path() / "tarvik-data";
}

namespace {

// The simulated host app and the analytics file.
void AddHostOptions(CLI::App& cli, AppOptions& options) {
    cli.add_option("--ads", options.ads, "Simulated host: which ads are ready (ready, none, or alternate answers)")
        ->check(CLI::IsMember({"ready", "none", "alternate"}));
    cli.add_option("--channel", options.channel, "Simulated host: the store channel string (default: the test channel)");
    cli.add_option("--host-log", options.hostLog, "Write every host message to FILE, one JSON line each");
    cli.add_option("--host-inject", options.hostInject,
                   "Deliver host answers from FILE, lines of SECONDS JSON-TEXT, at those game times");
    cli.add_option("--analytics", options.analytics, "Write every analytics report to FILE, one JSON line each");
}

} // namespace

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"Tarvik: launch the cars across the rails into the parking lot."};
    cli.add_flag("--headless", options.headless, "No window: fixed 1/60 s steps as fast as the CPU allows");
    cli.add_flag("--verbose", options.verbose,
                 "Also print the log's detail lines (the store channel, colour theme switches, vibration pulses)");
    double seconds = 0.0;
    // The returned option is kept because it tells, after the parse, whether --seconds was given;
    // the variable alone would hold 0.0. Zero itself is refused by the check, while 1000000 is
    // still accepted.
    auto* secondsOption = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")
                              ->check(OptionChecks::NumberAbove(0.0, maxSeconds, "seconds"));
    std::string dataDir;
    cli.add_option("--data-dir", dataDir,
                   "Folder of the settings file settings.json (default: " + DefaultDataDir().string() + ")")
        ->check(OptionChecks::DataFolder());
    std::string window;
    cli.add_option("--window", window, "Window size in pixels, e.g. 540x960 (portrait by default)")
        ->check(OptionChecks::WindowSize());
    std::string screenshot;
    cli.add_option("--screenshot", screenshot,
                   "With a window: write a PNG of the last frame to FILE at exit");
    double crashShot = 0.0;
    auto* crashShotOption =
        cli.add_option("--crash-shot", crashShot,
                       "With a window: stop S seconds of game time after the first crash (the last frame is "
                       "the one --screenshot saves) and log where the crash was on the screen")
            ->check(OptionChecks::NumberAbove(0.0, maxSeconds, "seconds"));
    // Level 0 is a real level, so this starting value cannot stand for "not given". The option
    // pointer below is what separates `--print-layout 0` from no option at all. The same holds for
    // --level.
    int layoutLevel = 0;
    auto* layoutOption =
        cli.add_option("--print-layout", layoutLevel,
                       "Print level L's layout (0-based) as JSON and exit; the save is not touched")
            ->check(OptionChecks::WholeBetween(0, intMax));
    cli.add_flag("--bot", options.bot,
                 "The automatic player plays: it holds the touch when a car would pass");
    cli.add_option("--levels", options.levelsToWin, "With --bot: stop after N won levels")
        ->check(OptionChecks::WholeBetween(1, intMax));
    // The chance has no unit, and the empty string makes the message read "expected a number from
    // 0 to 1". Both ends are allowed.
    cli.add_option("--bot-mistakes", options.botMistakes,
                   "With --bot: chance R (0 to 1) per platform of one deliberately unsafe launch")
        ->check(OptionChecks::NumberFrom(0.0, 1.0, ""));
    // The upper bound is 4294967295, the largest value botSeed can hold, and it passes to the long
    // long parameter unchanged.
    cli.add_option("--bot-seed", options.botSeed,
                   "With --bot-mistakes: which sequence of mistakes, a whole number N (default 0)")
        ->check(OptionChecks::WholeBetween(0, std::numeric_limits<std::uint32_t>::max()));
    int startLevel = 0;
    auto* levelOption =
        cli.add_option("--level", startLevel, "Start at level N (0-based; saved as the level reached)")
            ->check(OptionChecks::WholeBetween(0, intMax));
    cli.add_flag("--reckless", options.reckless, "With --bot: launch without watching the trains, so cars crash");
    cli.add_option("--linger", options.linger, "With --bot: wait S seconds on a won level (the win view) before the next")
        ->check(OptionChecks::NumberFrom(0.0, maxSeconds, "seconds"));
    std::string quality;
    auto* qualityOption = cli.add_option("--quality", quality,
                                         "Drawing quality: auto (the default: the best the frame time allows, "
                                         "measured), high (every material feature, smoothed edges) or low "
                                         "(features trimmed to smaller budgets, no edge smoothing); saved")
                              ->check(CLI::IsMember({"auto", "low", "high"}));
    std::string record, replay;
    cli.add_option("--record", record, "Write what comes from outside (frame times, touches, host answers...) to FILE");
    cli.add_option("--replay", replay, "Play FILE back headless and check it reaches the recorded state");
    AddHostOptions(cli, options);
    std::string language;
    auto* languageOption = cli.add_option("--lang", language,
                                          "The texts' language: zh (Chinese) or en (English); default: the device's "
                                          "locale (LC_ALL, LC_MESSAGES, LANG): Chinese for zh*, C or none, else English")
                               ->check(CLI::IsMember({"zh", "en"}));
    std::string date;
    auto* dateOption = cli.add_option("--date", date, "Play as if today were yyyy-MM-dd (default: the local date)")
                           ->check(OptionChecks::Date());
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help arrives here as well, since CLI11 reports it as a ParseError. exit prints the
        // help or the error message and returns the matching code, 0 for help. The locals have not
        // been copied at this point, but options bound directly may already have changed.
        return cli.exit(error);
    }
    // An option converts to true when it was on the command line. Without that test the optional
    // would be filled with the local's starting value, and a run with no time limit would get one
    // of 0 seconds.
    if (*secondsOption) options.seconds = seconds;
    // The result can be ignored because the option's check has already run the same parser on this
    // text. Without --window the struct keeps its 540 by 960.
    if (!window.empty()) OptionChecks::ParseWindowSize(window, options.windowWidth, options.windowHeight);
    options.screenshot = screenshot;
    if (*crashShotOption) options.crashShot = crashShot;
    if (*layoutOption) options.printLayout = layoutLevel;
    if (*levelOption) options.startLevel = startLevel;
    if (*qualityOption) options.quality = quality;
    if (*languageOption) options.language = language;
    options.record = record;
    options.replay = replay;
    // This flag and the choice of folder at the end test the same emptiness, so the default folder
    // is used exactly when the flag is false.
    options.dataDirGiven = !dataDir.empty();
    if (*dateOption) {
        // Filled in the order year, month, day, which Game relies on when it passes the three to
        // its date source. The check has accepted the text, so the zeros are overwritten:
        // 2024-02-29 becomes 2024, 2, 29.
        std::array<int, 3> day{};
        OptionChecks::ParseDate(date, day[0], day[1], day[2]);
        options.date = day;
    }
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    return std::nullopt;
}

} // namespace app
