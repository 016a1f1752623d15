/*
 * Checks the value MatchAffinity leaves in LP_NUM_THREADS for different sets of allowed
 * processors. ThreadsChosen is the path for each check: it saves the thread's affinity mask and
 * the variable, sets up the case, makes the call, copies the answer and then restores both, so
 * that one check does not shape the next.
 */
#include "platform/gl/GlRasteriserThreads.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Runs MatchAffinity with the given processors allowed (none: as the machine allows) and the
// user's own LP_NUM_THREADS (none: unset); gives what the variable says afterwards. Puts the
// thread's processors and the variable back as they were.
std::string ThreadsChosen(std::optional<int> processors, const char* userChoice) {
    cpu_set_t before;
    CPU_ZERO(&before);
    sched_getaffinity(0, sizeof(before), &before);
    const char* had = std::getenv("LP_NUM_THREADS");
    // Copied, because the pointer from getenv may stop being valid once setenv or unsetenv changes
    // the variable.
    const std::optional<std::string> saved = had ? std::optional<std::string>(had) : std::nullopt;
    if (processors) {
        cpu_set_t few;
        CPU_ZERO(&few);
        // Takes the lowest-numbered processors already in the old mask: with 4 to 7 allowed and
        // two wanted, the new mask is 4 and 5.
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < *processors; ++cpu)
            if (CPU_ISSET(cpu, &before)) {
                CPU_SET(cpu, &few);
                ++taken;
            }
        sched_setaffinity(0, sizeof(few), &few);
    }
    if (userChoice) setenv("LP_NUM_THREADS", userChoice, 1);
    else unsetenv("LP_NUM_THREADS");

    platform::GlRasteriserThreads::MatchAffinity();
    const char* now = std::getenv("LP_NUM_THREADS");
    std::string chosen = now ? now : "";

    sched_setaffinity(0, sizeof(before), &before);
    if (saved) setenv("LP_NUM_THREADS", saved->c_str(), 1);
    else unsetenv("LP_NUM_THREADS");
    return chosen;
}

} // namespace

TEST(GlRasteriserThreads, AtLeastFourOrOnePerAllowedProcessorUnlessTheUserChose) {
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof(all), &all);
    const int machine = CPU_COUNT(&all);
    const int fewest = platform::GlRasteriserThreads::fewestThreads;
    EXPECT_EQ(ThreadsChosen(1, nullptr), std::to_string(fewest)) << "one processor";
    if (machine >= 2) {
        EXPECT_EQ(ThreadsChosen(2, nullptr), std::to_string(fewest)) << "pinned to two";
    }
    // With a minimum of 4, a machine with two processors expects 4 and one with 16 expects 16.
    EXPECT_EQ(ThreadsChosen(std::nullopt, nullptr), std::to_string(std::max(machine, fewest))) << "unpinned";
    EXPECT_EQ(ThreadsChosen(1, "3"), "3") << "the user's number stands";
}
