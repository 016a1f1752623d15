/*
 * Holds the checks behind the command line options and the parsers for window sizes and dates.
 * Each factory returns a CLI11 validator that answers with an empty string for a good value and
 * with the message to show otherwise. The window and date validators call the same parsers that
 * ParseOptions calls again afterwards, so both agree on what is valid. Numbers go through
 * ParseWhole, which demands that the whole text is used up.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <sstream>

namespace app {

namespace {

// The conversion stops at the first character it cannot use, so comparing the stop with the end
// refuses "12a". A value too large for T comes back as an error rather than wrapped.
template <class T> bool ParseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

#if defined(_LIBCPP_VERSION)
// libc++ (the browser build's) has no from_chars for doubles: strtod, refusing what it takes beyond
// from_chars (leading spaces, a plus sign, hexadecimal) and out-of-range values, as from_chars does.
template <> bool ParseWhole<double>(std::string_view text, double& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+' ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    value = std::strtod(copy.c_str(), &stop);
    return stop == copy.c_str() + copy.size() && errno != ERANGE;
}
#endif

// Short enough for a message: 1000000 rather than 1e+06, and no run of digits.
std::string Shown(double value) {
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

} // namespace

// The lower bound itself is refused and the upper one accepted. The lambda copies the bounds and
// the message, because the validator outlives this call.
CLI::Validator OptionChecks::NumberAbove(double lowest, double highest, const std::string& unit) {
    const std::string expected =
        "expected a number of " + unit + " above " + Shown(lowest) + " and at most " + Shown(highest);
    return CLI::Validator(
        [=](std::string& text) {
            double value = 0.0;
            // The finite test matters for "nan", which parses as a number and would slip through
            // both comparisons, as they are false for it.
            if (!ParseWhole(text, value) || !std::isfinite(value) || value <= lowest || value > highest)
                return expected;
            return std::string();
        },
        "");
}

// Unlike NumberAbove, the lower bound is accepted, so a range from 0 to 1 takes 0.
CLI::Validator OptionChecks::NumberFrom(double lowest, double highest, const std::string& unit) {
    const std::string expected = "expected a number" + (unit.empty() ? std::string() : " of " + unit) + " from " +
                                 Shown(lowest) + " to " + Shown(highest);
    return CLI::Validator(
        [=](std::string& text) {
            double value = 0.0;
            if (!ParseWhole(text, value) || !std::isfinite(value) || value < lowest || value > highest)
                return expected;
            return std::string();
        },
        "");
}

CLI::Validator OptionChecks::WholeBetween(long long lowest, long long highest) {
    const std::string expected =
        "expected a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    return CLI::Validator(
        [=](std::string& text) {
            // Read in the wide type first, so 3000000000 parses and is then refused by an int's
            // upper bound with the message that names the range.
            long long value = 0;
            if (!ParseWhole(text, value) || value < lowest || value > highest) return expected;
            return std::string();
        },
        "");
}

CLI::Validator OptionChecks::WindowSize() {
    return CLI::Validator(
        [](std::string& text) {
            int width = 0, height = 0;
            return ParseWindowSize(text, width, height)
                       ? std::string()
                       : "expected WIDTHxHEIGHT, e.g. 540x960, each from 1 to " +
                             std::to_string(maxWindowSide);
        },
        "");
}

bool OptionChecks::ParseWindowSize(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    // For "540x960" the split is at index 3, giving "540" and "960". In "540x960x2" the second
    // part is "960x2", which does not parse to its end and is refused.
    if (!ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > maxWindowSide || h > maxWindowSide) return false;
    // Written once everything has passed, so a refused text leaves the caller's values alone.
    width = w;
    height = h;
    return true;
}

CLI::Validator OptionChecks::Date() {
    return CLI::Validator(
        [](std::string& text) {
            int year = 0, month = 0, day = 0;
            return ParseDate(text, year, month, day) ? std::string()
                                                     : std::string("expected a date yyyy-MM-dd from 0001-01-01 to 9999-12-31");
        },
        "");
}

bool OptionChecks::ParseDate(std::string_view text, int& year, int& month, int& day) {
    // The length is tested first, which keeps the two index reads and the fixed cuts below inside
    // the text. It also makes leading zeros necessary: 2024-2-9 is refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int y = 0, m = 0, d = 0;
    if (!ParseWhole(text.substr(0, 4), y) || !ParseWhole(text.substr(5, 2), m) || !ParseWhole(text.substr(8, 2), d))
        return false;
    // The calendar the game reads knows the years 1 to 9999; month and day are checked before the
    // conversion, which holds unspecified values beyond 255.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                                           std::chrono::day(static_cast<unsigned>(d))};
    // Catches days that the month lacks: 2023-02-29 is refused, 2024-02-29 passes.
    if (!date.ok()) return false;
    year = y;
    month = m;
    day = d;
    return true;
}

CLI::Validator OptionChecks::DataFolder() {
    return CLI::Validator(
        [](std::string& text) {
            return IsSystemFolder(text) ? text + " is a folder of the system's own; give a folder for the game's files"
                                        : std::string();
        },
        "");
}

bool OptionChecks::IsSystemFolder(const std::filesystem::path& folder) {
    // Links and ".." resolved as far as the path exists: /tmp/x/../../dev is /dev.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
    if (error) return false;
    resolved = resolved.lexically_normal();
    // A trailing slash leaves an empty last component, which would make the path differ from the
    // entries below.
    if (!resolved.has_filename() && resolved != resolved.root_path()) resolved = resolved.parent_path(); // "/dev/"
    // These are matched exactly, so /usr is refused while a folder below it passes this list.
    static const char* const systemFolders[] = {"/",     "/bin",  "/boot", "/dev", "/etc", "/lib", "/lib32",
                                                "/lib64", "/libx32", "/proc", "/run", "/sbin", "/sys", "/usr",
                                                "/var"};
    for (const char* system : systemFolders)
        if (resolved == system) return true;
    // The kernel's own file systems; /dev/shm is an ordinary shared folder.
    for (const char* kernel : {"/proc", "/sys", "/dev"}) {
        // Compared component by component, not as text: /dev/x uses up all of /dev and counts as
        // inside it, while /devices differs at its first name and does not.
        const std::filesystem::path root = kernel;
        auto [end, ignored] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
        if (end == root.end() && resolved != "/dev/shm" && !resolved.string().starts_with("/dev/shm/")) return true;
    }
    return false;
}

} // namespace app
