/*
 * Checks AnimationCurve evaluation against exact values: the factory shapes, hand-computed Hermite
 * segments, held steps, and the constant result outside the keys. Keys are written as time, value,
 * in tangent and out tangent. A segment blends its two end values with the left key's out tangent
 * and the right key's in tangent, so keys must stay sorted by time for the right segment to be
 * found.
 */
#include "engine/curves/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Sample {
    float t;
    float value;
};

// Evaluates the curve at each sample time within an absolute 1e-5. The trace adds the time to a
// failure message, since all samples share one expectation line.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const auto& s : samples) {
        SCOPED_TRACE(::testing::Message() << "t = " << s.t);
        EXPECT_NEAR(curve.Evaluate(s.t), s.value, 1e-5f);
    }
}

TEST(AnimationCurveTest, LinearIsExactAndClampedOutsideItsKeys) {
    AnimationCurve rising = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    ExpectSamples(rising, {{0.0f, 0.0f}, {0.5f, 2.5f}, {1.0f, 5.0f}, {1.5f, 7.5f}, {2.0f, 10.0f}});
    ExpectSamples(rising, {{-1.0f, 0.0f}, {3.0f, 10.0f}});
    // The slope is -8 over 4, or -2 per unit, so t = 2 gives 4 - 2 = 2. Past the last key the
    // value stays at -4.
    AnimationCurve falling = AnimationCurve::Linear(1.0f, 4.0f, 5.0f, -4.0f);
    ExpectSamples(falling, {{2.0f, 2.0f}, {4.0f, -2.0f}, {9.0f, -4.0f}});
}

TEST(AnimationCurveTest, EaseInOutIsSymmetricWithFlatEnds) {
    AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.15625f, 1e-6f); // 3t^2 - 2t^3
    for (float t : {0.1f, 0.2f, 0.3f, 0.45f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(curve.Evaluate(t) + curve.Evaluate(1.0f - t), 1.0f, 1e-5f);
    }
    // Flat ends: the formula gives about 0.0003 at t = 0.01, where a straight line would give
    // 0.01.
    EXPECT_LT(curve.Evaluate(0.01f), 0.001f);
    EXPECT_GT(curve.Evaluate(0.99f), 0.999f);

    // Scaled to another interval the shape stays the same.
    AnimationCurve wide = AnimationCurve::EaseInOut(2.0f, 10.0f, 6.0f, 30.0f);
    // t = 3 is a quarter of the way through 2..6, so the result is 10 + 20 * 0.15625 = 13.125.
    EXPECT_NEAR(wide.Evaluate(3.0f), 10.0f + 20.0f * 0.15625f, 1e-4f);
}

TEST(AnimationCurveTest, DegenerateCurvesAreConstant) {
    // Without keys the curve is 0 everywhere. With a single key it is that key's value at any
    // time, and the key's tangents have no effect.
    ExpectSamples(AnimationCurve{}, {{-1.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}});
    ExpectSamples(AnimationCurve{{1.0f, 7.0f, 3.0f, -3.0f}}, {{-1.0f, 7.0f}, {1.0f, 7.0f}, {5.0f, 7.0f}});
    ExpectSamples(AnimationCurve::Constant(0.0f, 5.0f, 3.0f), {{-1.0f, 3.0f}, {2.5f, 3.0f}, {6.0f, 3.0f}});
}

TEST(AnimationCurveTest, HermiteUsesOutTangentLeftInTangentRightScaledByTheInterval) {
    // Interval 0..2, s = 0.25 at t = 0.5; tangents scale by the length 2: m0 = 4, m1 = -2.
    // h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875
    // 0.84375 * 1 + 0.140625 * 4 + 0.15625 * 3 - 0.046875 * -2 = 1.96875
    // The unused tangents (left in, right out) are set wildly to show they are ignored.
    AnimationCurve curve{{0.0f, 1.0f, 100.0f, 2.0f}, {2.0f, 3.0f, -1.0f, -100.0f}};
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.96875f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(2.0f), 3.0f, 1e-6f);
}

TEST(AnimationCurveTest, EvaluatesTheSegmentHoldingT) {
    // Middle key at 1; the second segment is twice as long, so its tangents scale by 2.
    AnimationCurve curve{{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {3.0f, 3.0f, 1.0f, 0.0f}};
    ExpectSamples(curve, {{0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}});
    // s = 0.5 on 1..3: 0.5 * 1 + 0.125 * 2 + 0.5 * 3 - 0.125 * 0 = 2.25
    AnimationCurve flatEnd{{1.0f, 1.0f, 0.0f, 1.0f}, {3.0f, 3.0f, 0.0f, 0.0f}};
    EXPECT_NEAR(flatEnd.Evaluate(2.0f), 2.25f, 1e-6f);
}

// An infinite tangent on either side of a segment, with either sign, turns it into a step. Putting
// infinity into the Hermite sum would give NaN wherever its weight is 0. The right value takes
// over exactly at the right key's time, not before.
TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
    AnimationCurve stepOut{{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f, 0.0f, 0.0f}, {2.0f, 9.0f, 0.0f, 0.0f}};
    ExpectSamples(stepOut, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.999f, 1.0f}, {1.0f, 5.0f}});
    EXPECT_GT(stepOut.Evaluate(1.5f), 5.0f); // the next segment is smooth again

    AnimationCurve stepIn{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 5.0f, -kInf, 0.0f}};
    ExpectSamples(stepIn, {{0.5f, 1.0f}, {1.0f, 5.0f}});
}

TEST(AnimationCurveTest, KeysStaySortedByTime) {
    // The constructor gets its keys out of order and must sort them. AddKey returns the index
    // where the key landed, so 1 goes between 0 and 2 at index 1, and -1 goes to the front at
    // index 0.
    AnimationCurve curve{{2.0f, 20.0f}, {0.0f, 0.0f}};
    EXPECT_EQ(curve.AddKey({1.0f, 10.0f}), 1);
    EXPECT_EQ(curve.AddKey({3.0f, 30.0f}), 3);
    EXPECT_EQ(curve.AddKey({-1.0f, -10.0f}), 0);
    EXPECT_EQ(curve.AddKey({1.0f, 99.0f}), -1); // a key already sits at t = 1
    ASSERT_EQ(curve.Length(), 5);
    for (int i = 0; i < curve.Length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(curve.Keys()[i].time, static_cast<float>(i - 1));
        EXPECT_EQ(curve.Keys()[i].value, 10.0f * static_cast<float>(i - 1));
    }
    // The refused key must not overwrite the old value, so this stays 10 and not 99.
    EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(-5.0f), -10.0f);
}

TEST(AnimationCurveTest, NaNTimeDoesNotReadPastTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 4.0f);
    // Every ordered comparison with NaN is false, so neither clamp nor key search can be relied on
    // to catch it. The expected answer is the first key's value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

} // namespace
} // namespace engine
