#include "engine/time/Clock.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr double frameTime = 1.0 / 60.0;
// A sixtieth has no exact binary form, so sums of it are compared with a margin.
constexpr float tolerance = 1e-5f;

void StepFrames(World& world, int frames, double dt = frameTime) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
}

TEST(ClockTest, TimeScaleScalesGameTimeOnly) {
    struct Case {
        const char* name;
        float scale;
        float time;      // after one second of frames
        float deltaTime; // of each frame
    };
    const Case cases[] = {
        {"normal", 1.0f, 1.0f, 1.0f / 60.0f},
        {"half", 0.5f, 0.5f, 1.0f / 120.0f},
        {"double", 2.0f, 2.0f, 1.0f / 30.0f},
        {"frozen", 0.0f, 0.0f, 0.0f},
        {"negative counts as frozen", -1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Clock& clock = world.clock();
        clock.maximumStepTime = 0.0; // one step a frame, however fast the game runs
        clock.SetTimeScale(c.scale);
        StepFrames(world, 60);
        EXPECT_NEAR(clock.time(), c.time, tolerance);
        EXPECT_NEAR(clock.deltaTime(), c.deltaTime, tolerance);
        EXPECT_NEAR(clock.unscaledTime(), 1.0f, tolerance);
        EXPECT_NEAR(clock.unscaledDeltaTime(), 1.0f / 60.0f, tolerance);
        EXPECT_NEAR(clock.realtimeSinceStartup(), 1.0f, tolerance);
        EXPECT_EQ(clock.frameCount(), 60u);
    }
}

// 30 frames at scale 1 add 0.5 s and 30 at scale 0.5 add 0.25 s. Rescaling the time already
// counted would give 0.5 instead of 0.75.
TEST(ClockTest, ChangingTheScaleAffectsOnlyLaterFrames) {
    World world;
    StepFrames(world, 30);
    world.clock().SetTimeScale(0.5f);
    StepFrames(world, 30);
    EXPECT_NEAR(world.clock().time(), 0.75f, tolerance);
    EXPECT_NEAR(world.clock().unscaledTime(), 1.0f, tolerance);
    EXPECT_NEAR(world.clock().timeScale(), 0.5f, tolerance);
}

// A stall (a debugger, a slow load) must not jump the game ahead; real time still counts it.
TEST(ClockTest, LongFramesAreClampedInGameTime) {
    struct Case {
        const char* name;
        double maximumDeltaTime;
        float scale;
        double frame;
        float deltaTime;
    };
    const Case cases[] = {
        {"long frame", 0.1, 1.0f, 0.5, 0.1f},
        {"long frame at double speed", 0.1, 2.0f, 0.5, 0.2f},
        {"short frame untouched", 0.1, 1.0f, 0.05, 0.05f},
        {"default limit", Clock().maximumDeltaTime, 1.0f, 2.0, 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Clock& clock = world.clock();
        clock.maximumStepTime = 0.0; // the clamp alone
        clock.maximumDeltaTime = c.maximumDeltaTime;
        clock.SetTimeScale(c.scale);
        world.Step(c.frame);
        EXPECT_NEAR(clock.deltaTime(), c.deltaTime, tolerance);
        EXPECT_NEAR(clock.time(), c.deltaTime, tolerance);
        EXPECT_NEAR(clock.realtimeSinceStartup(), static_cast<float>(c.frame), tolerance);
        EXPECT_NEAR(clock.unscaledDeltaTime(), static_cast<float>(c.frame), tolerance);

        world.Step(frameTime);
        EXPECT_NEAR(clock.deltaTime(), c.scale / 60.0f, tolerance);
    }
}

// A long frame is run as equal steps of at most maximumStepTime of game time, each a frame for the
// game; the whole frame still adds its real length to the real clocks and its clamped length to
// game time.
TEST(ClockTest, LongFramesRunAsEqualStepsOfAtMostTheMaximum) {
    struct Case {
        const char* name;
        double frame;
        float scale;
        int steps;
        double gameTime; // after the frame
    };
    const Case cases[] = {
        {"a fixed 1/60 s frame is one step", 1.0 / 60.0, 1.0f, 1, 1.0 / 60.0},
        {"1/120 s is one step", 1.0 / 120.0, 1.0f, 1, 1.0 / 120.0},
        {"1/30 s is two", 1.0 / 30.0, 1.0f, 2, 1.0 / 30.0},
        {"a hair over 1/60 s is two", 0.0167, 1.0f, 2, 0.0167},
        {"0.3 s is 18", 0.3, 1.0f, 18, 0.3},
        {"a stall is clamped first: 20 steps of 1/60", 2.0, 1.0f, 20, 1.0 / 3.0},
        {"double speed doubles the steps", 1.0 / 60.0, 2.0f, 2, 1.0 / 30.0},
        {"frozen time is one step", 0.1, 0.0f, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Clock& clock = world.clock();
        clock.SetTimeScale(c.scale);
        EXPECT_EQ(clock.StepsFor(c.frame), c.steps);
        world.Step(c.frame);
        EXPECT_EQ(clock.frameCount(), static_cast<uint64_t>(c.steps));
        EXPECT_NEAR(clock.timeAsDouble(), c.gameTime, 1e-12);
        EXPECT_NEAR(clock.realtimeAsDouble(), c.frame, 1e-12);
        EXPECT_NEAR(clock.unscaledDeltaTimeAsDouble(), c.frame / c.steps, 1e-12);
        EXPECT_LE(clock.deltaTime(), 1.0f / 60.0f + 1e-7f);
        EXPECT_EQ(world.frameLength(), c.frame);
    }
}

} // namespace
} // namespace engine
