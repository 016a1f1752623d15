#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/wait.h>

namespace tarvik_test {
namespace {

constexpr const char* probeVariable = "TARVIK_QUIET_LOG_PROBE";

// This test binary run again on this one test, as a probe that logs what `mode` says.
struct Probe {
    int exitCode;
    std::string output;
};
Probe RunProbe(std::string_view mode) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = std::string(probeVariable) + "=" + std::string(mode) + " '" + self +
                                "' --gtest_filter=QuietLogTest.* 2>&1";
    Probe probe{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return probe;
    std::array<char, 4096> chunk{};
    while (const size_t read = std::fread(chunk.data(), 1, chunk.size(), pipe)) probe.output.append(chunk.data(), read);
    const int status = ::pclose(pipe);
    probe.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return probe;
}

// A passing test's log stays off the console; an error it did not look for fails it, and then its
// whole log is shown.
TEST(QuietLogTest, AnErrorNobodyExpectedFailsTheTestAndShowsItsLog) {
    if (const char* mode = std::getenv(probeVariable)) {
        engine::Log::Info("probe info");
        if (std::string_view(mode) == "unexpected") {
            engine::Log::Error("probe error");
        } else {
            engine::LogCapture log;
            engine::Log::Error("probe error");
            EXPECT_TRUE(log.ContainsError("probe error"));
        }
        return;
    }
    const Probe failing = RunProbe("unexpected");
    EXPECT_EQ(failing.exitCode, 1) << failing.output;
    EXPECT_NE(failing.output.find("error lines the test did not expect"), std::string::npos) << failing.output;
    EXPECT_NE(failing.output.find("[info]  probe info\n[error] probe error\n[  FAILED  ]"), std::string::npos)
        << "the log comes before the verdict:\n"
        << failing.output;

    const Probe passing = RunProbe("expected");
    EXPECT_EQ(passing.exitCode, 0) << passing.output;
    EXPECT_EQ(passing.output.find("probe"), std::string::npos) << passing.output;
}

} // namespace
} // namespace tarvik_test
