/*
 * Holds back the engine's log during each test, fails a test that logged an unexpected error, and
 * prints the held lines only for failed tests.
 */
#include "tests/QuietLog.h"

#include <cstdio>
#include <string>

namespace tarvik_test {

void QuietLog::OnTestStart(const ::testing::TestInfo&) {
    lines.clear();
    previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
}

void QuietLog::OnTestEnd(const ::testing::TestInfo& test) {
    // Restored first, so that the replay below reaches the real log instead of growing the list it
    // walks.
    engine::Log::SetSink(std::move(previous));
    std::string unexpected;
    for (const engine::LogLine& line : lines)
        if (line.level == engine::LogLevel::error) unexpected += "\n  " + line.text;
    if (!unexpected.empty())
        ADD_FAILURE_AT(test.file(), test.line())
            << "error lines the test did not expect (a test that expects one looks for it in a "
               "LogCapture):"
            << unexpected;
    // Checked after the failure above is added, so that one counts too.
    if (!test.result()->Failed()) return;
    std::fflush(stdout); // the log goes between the test's start and its verdict
    for (const engine::LogLine& line : lines) engine::Log::Write(line.level, line.text);
}

} // namespace tarvik_test
