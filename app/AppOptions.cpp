#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

namespace app {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tarvik";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tarvik";
    return std::filesystem::current_path() / "tarvik-data";
}

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"Tarvik: launch the cars across the rails into the parking lot."};
    cli.add_flag("--headless", options.headless, "No window: fixed 1/60 s steps as fast as the CPU allows");
    double seconds = 0.0;
    auto* secondsOption =
        cli.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "Folder of the settings file settings.json (default: " +
                                              DefaultDataDir().string() + ")");
    std::string window;
    cli.add_option("--window", window, "Window size in pixels, e.g. 540x960 (portrait by default)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            char x = 0;
            return std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w > 0 &&
                           h > 0
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT, e.g. 540x960");
        });
    std::string screenshot;
    cli.add_option("--screenshot", screenshot, "With a window: write a PNG of the last frame to FILE at exit");
    int layoutLevel = 0;
    auto* layoutOption = cli.add_option("--print-layout", layoutLevel,
                                        "Print level L's layout (0-based) as JSON and exit; the save is not touched")
                             ->check(CLI::NonNegativeNumber);
    cli.add_flag("--bot", options.bot, "The automatic player plays: it holds the touch when a car would pass");
    cli.add_option("--levels", options.levelsToWin, "With --bot: stop after N won levels")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--reckless", options.reckless, "With --bot: launch without watching the trains, so cars crash");
    cli.add_option("--linger", options.linger, "With --bot: wait S seconds on a won level (the win view) before the next")
        ->check(CLI::NonNegativeNumber);
    int startLevel = 0;
    auto* levelOption =
        cli.add_option("--level", startLevel, "Start at level N (0-based; saved as the level reached)")
            ->check(CLI::NonNegativeNumber);
    std::string quality;
    auto* qualityOption = cli.add_option("--quality", quality,
                                         "Drawing quality: high (every material feature, multisampling) or low "
                                         "(features trimmed to smaller budgets, no multisampling); saved")
                              ->check(CLI::IsMember({"low", "high"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    if (*secondsOption) options.seconds = seconds;
    if (!window.empty()) {
        char x = 0;
        std::sscanf(window.c_str(), "%d%c%d", &options.windowWidth, &x, &options.windowHeight);
    }
    options.screenshot = screenshot;
    if (*layoutOption) options.printLayout = layoutLevel;
    if (*levelOption) options.startLevel = startLevel;
    if (*qualityOption) options.quality = quality;
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    return std::nullopt;
}

} // namespace app
