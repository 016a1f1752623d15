#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// Checks of option values before they are converted: the whole text must be the number, finite and
// within range, and a refusal names the range in a few words.
class OptionChecks {
public:
    // A decimal number with lowest < value <= highest.
    static CLI::Validator NumberAbove(double lowest, double highest, const std::string& unit);
    // A decimal number with lowest <= value <= highest (nan and infinities are refused).
    static CLI::Validator NumberFrom(double lowest, double highest, const std::string& unit);
    // A whole number with lowest <= value <= highest.
    static CLI::Validator WholeBetween(long long lowest, long long highest);
    // "WIDTHxHEIGHT" with each side from 1 to maxWindowSide pixels.
    static CLI::Validator WindowSize();
    static bool ParseWindowSize(std::string_view text, int& width, int& height);
    // "yyyy-MM-dd", a day of the years 1 to 9999 that exists.
    static CLI::Validator Date();
    static bool ParseDate(std::string_view text, int& year, int& month, int& day);
    // A data folder that is not one of the system's own (/, /dev, /etc, /usr, …, or inside /proc,
    // /sys or /dev): run as root, the game would otherwise write its files in among the system's.
    static CLI::Validator DataFolder();
    static bool IsSystemFolder(const std::filesystem::path& folder);

    static constexpr int maxWindowSide = 16384;
};

} // namespace app
