#pragma once

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik_test {

// Every test's log lines are held back while it runs and shown only when it fails, so a green
// run prints nothing but the results. An error line the test did not expect (one no LogCapture
// of the test looked for) fails the test.
class QuietLog : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    std::vector<engine::LogLine> lines;
    engine::Log::Sink previous;
};

} // namespace tarvik_test
