/*
 * Pins down the float helpers at the inputs where they are easiest to get wrong: ties, negative
 * values, wraps past a full turn, values outside a range and ranges of no width. Tables of named
 * cases cover rounding, stepping and angles. SmoothDamp carries a velocity from call to call, so
 * it gets one step worked out by hand and a fixture that feeds its results back in over many
 * frames.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct RoundCase {
    const char* name;
    float value;
    float rounded;
};

TEST(MathfTest, RoundsHalvesToEvenAndEverythingElseToNearest) {
    // 8388609 is 2^23 + 1, where neighbouring floats lie 1 apart. Adding 0.5 gives a tie that
    // rounds to 8388610, so floor(x + 0.5) would fail there too.
    const RoundCase cases[] = {
        {"half down to even 0", 0.5f, 0.0f},
        {"half up to even 2", 1.5f, 2.0f},
        {"half down to even 2", 2.5f, 2.0f},
        {"half up to even 4", 3.5f, 4.0f},
        {"negative half to even -2", -2.5f, -2.0f},
        {"negative half to even -2 from -1.5", -1.5f, -2.0f},
        {"negative half to zero", -0.5f, 0.0f},
        {"below half", 2.4f, 2.0f},
        {"above half", 2.6f, 3.0f},
        {"negative above half", -2.6f, -3.0f},
        // floor(x + 0.5) gets this wrong: the sum rounds up to exactly 1.
        {"largest float below one half", std::nextafter(0.5f, 0.0f), 0.0f},
        {"odd integer past 2^23", 8388609.0f, 8388609.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For -0.5 a result of -0.0 passes as well, since it compares equal to 0.0.
        EXPECT_EQ(Mathf::Round(c.value), c.rounded);
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded));
    }
}

// A plain cast to int cuts towards zero and would give -1 for the floor of -1.5 and 1 for the
// ceiling of 1.5.
TEST(MathfTest, FloorAndCeilRoundTowardsInfinitiesNotZero) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.5f), 1);
    EXPECT_EQ(Mathf::CeilToInt(1.5f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0f), 2);
}

struct MoveCase {
    const char* name;
    float current, target, maxDelta, expected;
};

// maxDelta is a distance without direction; the sign comes from the target. From 9 to 10 only 1 is
// left, less than the step of 3, so the result is 10 and not 12.
TEST(MathfTest, MoveTowardsStepsByMaxDeltaAndStopsAtTarget) {
    const MoveCase cases[] = {
        {"step up", 0.0f, 10.0f, 3.0f, 3.0f},
        {"step down", 0.0f, -10.0f, 3.0f, -3.0f},
        {"last step lands exactly", 9.0f, 10.0f, 3.0f, 10.0f},
        {"already there", 10.0f, 10.0f, 3.0f, 10.0f},
        {"zero step stays", 4.0f, 10.0f, 0.0f, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

struct AngleCase {
    const char* name;
    float current, target, delta;
};

// The turn lies above -180 and up to 180 inclusive. From 350 to 10 the difference of -340 wraps to
// 20; from 0 to 190 it is past the half turn, so 360 comes off and leaves -170.
TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
    const AngleCase cases[] = {
        {"across zero upwards", 350.0f, 10.0f, 20.0f},
        {"across zero downwards", 10.0f, 350.0f, -20.0f},
        {"more than half a turn goes the other way", 0.0f, 190.0f, -170.0f},
        {"exactly half a turn is positive", 0.0f, 180.0f, 180.0f},
        {"minus half a turn is positive too", 0.0f, -180.0f, 180.0f},
        {"several turns", 720.0f, 30.0f, 30.0f},
        {"negative inputs", -30.0f, 30.0f, 60.0f},
        {"target past a full turn", 0.0f, 540.0f, 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
}

TEST(MathfTest, AngleHelpersTurnAcrossZeroTheShortWay) {
    // The result is not wrapped back below 360: half of the 20 degree turn from 350 is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f, 1e-4f); // t is clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
    // The 20 degrees left fit within the step of 30, so the target comes back as it was given, 10
    // rather than the equal angle 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

// The range includes 0 but not the length, which is why 720 gives 0.
TEST(MathfTest, RepeatWrapsIntoRange) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(720.0f, 360.0f), 0.0f);
    // -1e-8 + 360 rounds to 360 in float; the wrapped value must still be below the length.
    float tiny = Mathf::Repeat(-1e-8f, 360.0f);
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LT(tiny, 360.0f);
}

TEST(MathfTest, LerpClampsUnclampedExtrapolatesInverseLerpInverts) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // A falling range works as well: (12 - 20) / (10 - 20) is 0.8.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // A range of no width would divide zero by zero; the answer is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
}

TEST(MathfTest, SmoothStepEasesBetweenFromAndTo) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The curve is 3t^2 - 2t^3 with t clamped to 0..1: at 0.25 that is 0.1875 - 0.03125 = 0.15625,
    // times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.75f), 8.4375f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 3.0f), 4.0f);
}

TEST(MathfTest, ApproximatelyToleratesFloatNoiseOnly) {
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The tolerance grows with the values: 0.5 passes at a million, while 0.0001 at 1 is too much.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(MathfTest, SmoothDampFirstStepMatchesTheClosedForm) {
    // smoothTime 1, dt 0.1: omega 2, x 0.2, decay 1 / (1 + 0.2 + 0.48 * 0.04 + 0.235 * 0.008).
    float velocity = 0.0f;
    float value = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
    float decay = 1.0f / 1.22108f;
    // The start lies 10 below the target and omega * 10 * dt adds 2, which makes the 12; the new
    // velocity is omega * 2 = 4 before decay. The value comes to about 0.173.
    EXPECT_NEAR(value, 10.0f - 12.0f * decay, 1e-5f);
    EXPECT_NEAR(velocity, 4.0f * decay, 1e-5f);
}

class SmoothDampRun : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    float value = 0.0f;
    float velocity = 0.0f;
    float largestStep = 0.0f;
    bool overshot = false;

    // State stays in the fixture, so a test can preset it before calling. Overshoot is noticed
    // only above the target, so runs have to start below it.
    void Run(float target, float smoothTime, float maxSpeed, int frames) {
        for (int i = 0; i < frames; ++i) {
            float next = Mathf::SmoothDamp(value, target, velocity, smoothTime, kStep, maxSpeed);
            largestStep = std::max(largestStep, std::fabs(next - value));
            overshot = overshot || next > target;
            value = next;
        }
    }
};

TEST_F(SmoothDampRun, SettlesOnTargetWithoutOvershoot) {
    Run(10.0f, 0.3f, Mathf::Infinity, 600);
    EXPECT_FALSE(overshot);
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST_F(SmoothDampRun, FastApproachSnapsToTargetInsteadOfPassingIt) {
    value = 9.9f;
    velocity = 1000.0f;
    // Without the snap, this one step at speed 1000 would end near 24.8.
    Run(10.0f, 0.3f, Mathf::Infinity, 1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST_F(SmoothDampRun, MaxSpeedLimitsTheStep) {
    // With 100 to go the limit of 2 holds throughout: at most 1/30 a frame, and 4 over the 120
    // frames.
    Run(100.0f, 0.1f, 2.0f, 120);
    EXPECT_LE(largestStep, 2.0f * kStep * 1.001f);
    EXPECT_GT(value, 2.0f * 1.5f); // still moving at close to the limit over two seconds
    EXPECT_LT(value, 2.0f * 2.0f + 1e-3f);
}

} // namespace
} // namespace engine
