#include "app/FrameLoop.h"

#include "engine/core/World.h"
#include "platform/sdl/SdlFrontEnd.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace app {
namespace {

// Without a front end a timed run is a count of fixed frames, whatever the clock's scale, and the
// game asking to quit ends it after the frame that asked.
TEST(FrameLoopTest, HeadlessFramesAreFixedAndTimedRunsCountThem) {
    struct Case {
        double seconds;
        float timeScale;
        long quitAfter; // frames; 0: never asks
        long frames;
    };
    for (const Case c : {Case{0.5, 1.0f, 0, 30}, Case{0.5, 0.0f, 0, 30}, Case{10.0, 1.0f, 7, 7}}) {
        engine::World world;
        world.clock().SetTimeScale(c.timeScale);
        std::vector<double> lengths;
        FrameLoop::Plan plan;
        plan.seconds = c.seconds;
        plan.afterStep = [&](double) {
            lengths.push_back(world.clock().unscaledDeltaTimeAsDouble());
            if (static_cast<long>(lengths.size()) == c.quitAfter) world.RequestQuit();
        };
        FrameLoop loop(world, nullptr, plan);
        EXPECT_EQ(loop.Run(), c.frames) << c.seconds << " s at scale " << c.timeScale;
        ASSERT_EQ(static_cast<long>(lengths.size()), c.frames);
        for (double length : lengths) EXPECT_DOUBLE_EQ(length, 1.0 / 60.0);
    }
}

// A replay's frames take the lengths it gives and end the run when it gives none, with no time limit.
TEST(FrameLoopTest, GivenFrameLengthsAreStepsUntilTheyRunOut) {
    engine::World world;
    const std::vector<double> recorded{0.02, 0.0, 0.05};
    size_t next = 0;
    std::vector<double> stepped;
    FrameLoop::Plan plan;
    plan.frameLengths = [&]() -> std::optional<double> {
        if (next == recorded.size()) return std::nullopt;
        return recorded[next++];
    };
    plan.afterStep = [&](double) { stepped.push_back(world.frameLength()); };
    FrameLoop loop(world, nullptr, plan);
    EXPECT_EQ(loop.Run(), 3);
    EXPECT_EQ(stepped, recorded);
    EXPECT_FALSE(loop.Frame()) << "a run whose frames ran out stays over";
}

// While the host holds the game (its exit dialog is up) a window's frames go on being read and drawn,
// but no time passes for the game. (Named Gl*: it opens a GL context, whose driver keeps memory to the end.)
TEST(GlFrameLoopTest, WhileHeldTheWorldStepsWithoutTime) {
    // The test binary runs on SDL's offscreen driver (TestEnvironment.cpp).
    platform::SdlFrontEnd frontEnd;
    if (!frontEnd.Open("Tarvik test", 64, 64)) GTEST_SKIP() << "no offscreen GL here";
    engine::World world;
    std::vector<double> times;
    FrameLoop::Plan plan;
    plan.seconds = 100.0;
    plan.afterStep = [&](double) {
        times.push_back(world.clock().unscaledTime());
        if (times.size() == 10) world.RequestQuit();
    };
    plan.standStill = [&] { return times.size() < 5; };
    EXPECT_EQ(FrameLoop(world, &frontEnd, plan).Run(), 10);
    ASSERT_EQ(times.size(), 10u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(times[i], 0.0) << "held frame " << i;
    for (size_t i = 5; i < 10; ++i) EXPECT_GT(times[i], times[i - 1]) << "frame " << i;
    EXPECT_LT(times.back(), 1.0) << "the held time is not paid out afterwards";
}

} // namespace
} // namespace app
