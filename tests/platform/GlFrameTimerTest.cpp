#include "platform/gl/GlFrameTimer.h"

#include <gtest/gtest.h>

namespace {

// A browser without timer queries judges a frame by when the next animation frame came.
TEST(GlFrameTimerTest, AnAnimationFrameThatMissesTheDisplaysRateCostsItsInterval) {
    struct Case {
        const char* what;
        double intervalMs, shortestMs, scriptMs, cost;
    };
    const Case cases[] = {
        {"kept 60 Hz", 16.7, 16.6, 4.0, 4.0},
        {"a little late, still one refresh", 20.0, 16.6, 4.0, 4.0},
        {"missed one refresh at 60 Hz", 33.3, 16.6, 4.0, 33.3},
        {"kept 120 Hz", 8.4, 8.3, 3.0, 3.0},
        {"60 Hz on a 120 Hz display", 16.7, 8.3, 3.0, 16.7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(platform::GlFrameTimer::IntervalCost(c.intervalMs, c.shortestMs, c.scriptMs), c.cost) << c.what;
}

} // namespace
