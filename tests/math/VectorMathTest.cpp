/*
 * Checks the vector helpers on hand-worked values and on inputs where a plain formula would divide
 * by zero or lose its digits. Exact equality marks results that must be returned unchanged, such
 * as a reached target or a zero vector, and VectorsNear covers computed ones. The signed angle is
 * also tied to the direction in which QuaternionMath turns.
 */
#include "engine/math/VectorMath.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"

#include "tests/math/MathExpect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using engine::testing::VectorsNear;

TEST(VectorMathTest, MoveTowardsStepsAlongTheLineAndStopsAtTarget) {
    Vector3 from(1.0f, 2.0f, 3.0f);
    Vector3 to(1.0f, 2.0f, 13.0f);
    EXPECT_TRUE(VectorsNear(VectorMath::MoveTowards(from, to, 4.0f), Vector3(1.0f, 2.0f, 7.0f)));

    Vector3 diagonalTarget(3.0f, 4.0f, 0.0f); // 5 away
    // Half of the 5 units gives half the target. From there on, the step covers the whole distance
    // and the target itself comes back, including at distance 0, where there is no direction to
    // step along.
    EXPECT_TRUE(VectorsNear(VectorMath::MoveTowards(Vector3Zero, diagonalTarget, 2.5f), {1.5f, 2.0f, 0.0f}));
    EXPECT_EQ(VectorMath::MoveTowards(Vector3Zero, diagonalTarget, 5.0f), diagonalTarget);
    EXPECT_EQ(VectorMath::MoveTowards(Vector3Zero, diagonalTarget, 100.0f), diagonalTarget);
    EXPECT_EQ(VectorMath::MoveTowards(diagonalTarget, diagonalTarget, 1.0f), diagonalTarget);
}

TEST(VectorMathTest, NormalizedKeepsZeroAsZero) {
    EXPECT_EQ(VectorMath::Normalized(Vector3Zero), Vector3Zero);
    // A length of 1e-9 is treated as zero, not blown up into a unit vector.
    EXPECT_EQ(VectorMath::Normalized(Vector3(1e-9f, 0.0f, 0.0f)), Vector3Zero);
    EXPECT_TRUE(VectorsNear(VectorMath::Normalized(Vector3(0.0f, -3.0f, 4.0f)), {0.0f, -0.6f, 0.8f}));
}

struct AngleCase {
    const char* name;
    Vector3 from, to;
    float degrees;
};

TEST(VectorMathTest, AngleIsUnsignedDegreesAndExactForSmallAngles) {
    const AngleCase cases[] = {
        {"right angle", Vector3Forward, Vector3Right, 90.0f},
        {"opposite", Vector3Forward, -Vector3Forward, 180.0f},
        {"same", Vector3Up, Vector3Up * 3.0f, 0.0f},
        {"45 degrees, unnormalised", Vector3(2.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f), 45.0f},
        // acos of the normalised dot rounds this to exactly 0 in float.
        {"a hundredth of a milliradian", Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 1e-5f, 0.0f),
         1e-5f * Mathf::Rad2Deg},
        {"zero vector", Vector3Zero, Vector3Up, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance grows with the angle, about 1.8e-4 at 90 degrees. For the smallest case it
        // is about 1e-6 against an expected 5.7e-4, so a result rounded to 0 fails.
        EXPECT_NEAR(VectorMath::Angle(c.from, c.to), c.degrees, 1e-6f + 2e-6f * c.degrees);
    }
}

TEST(VectorMathTest, SignedAngleAgreesWithRotationDirection) {
    EXPECT_NEAR(VectorMath::SignedAngle(Vector3Forward, Vector3Right, Vector3Up), 90.0f, 1e-4f);
    EXPECT_NEAR(VectorMath::SignedAngle(Vector3Right, Vector3Forward, Vector3Up), -90.0f, 1e-4f);
    // A positive yaw of the forward vector measures as the same positive angle about up.
    Vector3 turned = QuaternionMath::Euler(0.0f, 30.0f, 0.0f) * Vector3Forward;
    EXPECT_NEAR(VectorMath::SignedAngle(Vector3Forward, turned, Vector3Up), 30.0f, 1e-4f);
    // Beyond 90 degrees the sign and the size must both survive, which an angle taken from a sine
    // alone would not manage.
    turned = QuaternionMath::Euler(0.0f, -130.0f, 0.0f) * Vector3Forward;
    EXPECT_NEAR(VectorMath::SignedAngle(Vector3Forward, turned, Vector3Up), -130.0f, 1e-3f);
}

TEST(VectorMathTest, ProjectOnPlaneRemovesTheNormalComponent) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(VectorsNear(VectorMath::ProjectOnPlane(v, Vector3(0.0f, 2.0f, 0.0f)), {1.0f, 0.0f, 3.0f}));
    // The normal need not be of unit length: v·n = 3 and n·n = 2, so 1.5 * (1, 1, 0) is taken off.
    // A zero normal defines no plane and leaves v as it is.
    EXPECT_TRUE(VectorsNear(VectorMath::ProjectOnPlane(v, Vector3(1.0f, 1.0f, 0.0f)), {-0.5f, 0.5f, 3.0f}));
    EXPECT_EQ(VectorMath::ProjectOnPlane(v, Vector3Zero), v);
}

TEST(VectorMathTest, LerpClampsAndLerpUnclampedExtrapolates) {
    Vector3 a(0.0f, 0.0f, 0.0f);
    Vector3 b(2.0f, 4.0f, -2.0f);
    EXPECT_TRUE(VectorsNear(VectorMath::Lerp(a, b, 0.25f), {0.5f, 1.0f, -0.5f}));
    EXPECT_TRUE(VectorsNear(VectorMath::Lerp(a, b, 2.0f), b));
    // At 1.5 the result lies half the span beyond b, and at -0.5 half the span before a.
    EXPECT_TRUE(VectorsNear(VectorMath::LerpUnclamped(a, b, 1.5f), {3.0f, 6.0f, -3.0f}));
    EXPECT_TRUE(VectorsNear(VectorMath::LerpUnclamped(a, b, -0.5f), {-1.0f, -2.0f, 1.0f}));
}

} // namespace
} // namespace engine
