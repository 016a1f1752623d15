#include "app/AppOptions.h"

#include "app/OptionChecks.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <limits>

namespace app {

namespace {
constexpr long long intMax = std::numeric_limits<int>::max();
constexpr double maxSeconds = 1e6; // eleven and a half days of game time
} // namespace

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tarvik";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tarvik";
    return std::filesystem::current_path() / "tarvik-data";
}

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"Tarvik: launch the cars across the rails into the parking lot."};
    cli.add_flag("--headless", options.headless, "No window: fixed 1/60 s steps as fast as the CPU allows");
    double seconds = 0.0;
    auto* secondsOption = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")
                              ->check(OptionChecks::NumberAbove(0.0, maxSeconds, "seconds"));
    std::string dataDir;
    cli.add_option("--data-dir", dataDir,
                   "Folder of the settings file settings.json (default: " + DefaultDataDir().string() + ")");
    std::string window;
    cli.add_option("--window", window, "Window size in pixels, e.g. 540x960 (portrait by default)")
        ->check(OptionChecks::WindowSize());
    std::string screenshot;
    cli.add_option("--screenshot", screenshot,
                   "With a window: write a PNG of the last frame to FILE at exit");
    int layoutLevel = 0;
    auto* layoutOption =
        cli.add_option("--print-layout", layoutLevel,
                       "Print level L's layout (0-based) as JSON and exit; the save is not touched")
            ->check(OptionChecks::WholeBetween(0, intMax));
    cli.add_flag("--bot", options.bot,
                 "The automatic player plays: it holds the touch when a car would pass");
    cli.add_option("--levels", options.levelsToWin, "With --bot: stop after N won levels")
        ->check(OptionChecks::WholeBetween(1, intMax));
    int startLevel = 0;
    auto* levelOption =
        cli.add_option("--level", startLevel, "Start at level N (0-based; saved as the level reached)")
            ->check(OptionChecks::WholeBetween(0, intMax));
    std::string record, replay;
    cli.add_option("--record", record, "Write what comes from outside (frame times, touches, host answers...) to FILE");
    cli.add_option("--replay", replay, "Play FILE back headless and check it reaches the recorded state");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    if (*secondsOption) options.seconds = seconds;
    if (!window.empty()) OptionChecks::ParseWindowSize(window, options.windowWidth, options.windowHeight);
    options.screenshot = screenshot;
    if (*layoutOption) options.printLayout = layoutLevel;
    if (*levelOption) options.startLevel = startLevel;
    options.record = record;
    options.replay = replay;
    options.dataDirGiven = !dataDir.empty();
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    return std::nullopt;
}

} // namespace app
