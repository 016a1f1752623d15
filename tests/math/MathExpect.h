/*
 * Gives the math tests two comparisons that explain their own failure. Both return an
 * AssertionResult, so EXPECT_TRUE prints the values or the angle instead of a bare false.
 */
#pragma once

#include "engine/math/MathTypes.h"
#include "engine/math/QuaternionMath.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine::testing {

inline ::testing::AssertionResult VectorsNear(const Vector3& actual, const Vector3& expected,
                                              float tolerance = 1e-5f) {
    // Compares each component by itself, not the distance, and the limit is inclusive. A NaN in
    // either vector fails, since no comparison with it holds.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(tolerance)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ") within " << tolerance;
}

// Same rotation: q and -q both count.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float toleranceDegrees = 1e-3f) {
    float angle = QuaternionMath::Angle(actual, expected);
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << angle << " degrees (tolerance " << toleranceDegrees << ")";
}

} // namespace engine::testing
