/*
 * Checks the building, conversion and interpolation of quaternions against hand-worked vectors,
 * known angles and each other. Rotations are compared with SameRotation where rounding or sign may
 * differ, since q and -q turn a vector alike, while plain equality is kept for results that must
 * come back exactly, such as identity for a zero axis. Euler is first pinned down by its effect on
 * vectors and then serves as the yardstick for later tests, so a fault in it can fail many of them
 * at once.
 */
#include "engine/math/QuaternionMath.h"

#include "engine/math/Mathf.h"
#include "tests/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using engine::testing::SameRotation;
using engine::testing::VectorsNear;
namespace Q = QuaternionMath;

struct EulerRotationCase {
    const char* name;
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// Hand-worked: z is applied first, then x, then y.
TEST(QuaternionMathTest, EulerRotatesVectorsInTheDocumentedOrder) {
    // The mixed cases tell the orders apart. For "x before y", pitch 90 takes up to forward and
    // yaw 90 takes that to right; with yaw first, up would stay put and the pitch would end at
    // forward. For (30,45,60) forward, roll changes nothing, pitch 30 gives (0, -0.5, 0.866), and
    // yaw 45 splits the 0.866 into 0.612 on both x and z.
    const EulerRotationCase cases[] = {
        {"yaw 90 turns forward to right", {0, 90, 0}, Vector3Forward, Vector3Right},
        {"yaw 90 turns right to back", {0, 90, 0}, Vector3Right, -Vector3Forward},
        {"pitch 90 turns forward down", {90, 0, 0}, Vector3Forward, -Vector3Up},
        {"pitch 90 turns up to forward", {90, 0, 0}, Vector3Up, Vector3Forward},
        {"roll 90 turns right to up", {0, 0, 90}, Vector3Right, Vector3Up},
        {"x before y", {90, 90, 0}, Vector3Up, Vector3Right},
        {"z before y", {0, 90, 90}, Vector3Right, Vector3Up},
        {"z before x", {90, 0, 90}, Vector3Right, Vector3Forward},
        {"(30,45,60) forward", {30, 45, 60}, Vector3Forward, {0.612372f, -0.5f, 0.612372f}},
        {"(30,45,60) right", {30, 45, 60}, Vector3Right, {0.659739f, 0.75f, -0.047367f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VectorsNear(Q::Euler(c.euler) * c.input, c.expected));
        // The three-float overload and Rotate must agree with the vector overload and operator*,
        // so both routes meet the same expectation.
        EXPECT_TRUE(VectorsNear(Q::Rotate(Q::Euler(c.euler.x, c.euler.y, c.euler.z), c.input), c.expected));
    }
}

// readBack may differ from euler: one rotation has several Euler triples, and EulerAngles has to
// settle on one.
struct EulerReadBackCase {
    const char* name;
    Vector3 euler;
    Vector3 readBack;
};

TEST(QuaternionMathTest, EulerAnglesReadsBackInZeroTo360) {
    // Angles wrap into one turn, so yaw 400 reads as 40 and roll -370 as 350. Pitch 120 comes back
    // as 60 with yaw and roll both 180, which is the same rotation. At pitch 90, y - z = 0 - 30 =
    // -30 reads as 330; at pitch 270, y + z = 30.
    const EulerReadBackCase cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}},
        {"yaw", {0, 90, 0}, {0, 90, 0}},
        {"roll", {0, 0, 90}, {0, 0, 90}},
        {"all three", {30, 45, 60}, {30, 45, 60}},
        {"pitch just below zero", {350, 10, 0}, {350, 10, 0}},
        {"negative inputs", {-30, -45, -60}, {330, 315, 300}},
        {"beyond a turn", {10, 400, -370}, {10, 40, 350}},
        {"half turn yaw", {0, 180, 0}, {0, 180, 0}},
        {"pitch past 90 is re-expressed", {120, 0, 0}, {60, 180, 180}},
        // At the gimbal only y - z (x = 90) or y + z (x = -90) is defined; z is reported as 0.
        {"gimbal up keeps yaw", {90, 30, 0}, {90, 30, 0}},
        {"gimbal up folds roll into yaw", {90, 0, 30}, {90, 330, 0}},
        {"gimbal down folds roll into yaw", {270, 0, 30}, {270, 30, 0}},
        {"gimbal down from a negative pitch", {-90, 10, 0}, {270, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 angles = Q::EulerAngles(Q::Euler(c.euler));
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            // The range is checked apart from the value because DeltaAngle compares around the
            // circle: against an expected 0, 359.9999 is near enough, but exactly 360 must still
            // fail.
            EXPECT_GE(angles[axis], 0.0f);
            EXPECT_LT(angles[axis], 360.0f);
            EXPECT_NEAR(Mathf::DeltaAngle(angles[axis], c.readBack[axis]), 0.0f, 2e-3f);
        }
    }
}

// Compares rebuilt rotations instead of angles, because yaw and roll trade off at the gimbal: (90,
// 30, 0) and (90, 0, -30) are one rotation. The pitches close in on 90 and 270 from both sides,
// where a switch between a general and a gimbal formula would show a jump.
TEST(QuaternionMathTest, EulerAnglesReproducesTheRotationNearTheGimbal) {
    const float pitches[] = {89.0f,   89.9f,    89.99f, 89.999f,   89.9995f, 90.0f,
                             90.001f, 269.999f, 270.0f, 270.0005f, 271.0f,   -89.99f};
    const float yawRolls[][2] = {{0, 0}, {30, 0}, {0, 40}, {135, -70}, {-20, 250}};
    for (float pitch : pitches) {
        for (const auto& [yaw, roll] : yawRolls) {
            Quaternion q = Q::Euler(pitch, yaw, roll);
            Vector3 angles = Q::EulerAngles(q);
            SCOPED_TRACE(::testing::Message() << "pitch " << pitch << " yaw " << yaw << " roll " << roll
                                              << " -> " << angles.x << ", " << angles.y << ", " << angles.z);
            // A sine rounded just past 1 turns into NaN in asin, and these pitches come close
            // enough for that to matter.
            EXPECT_TRUE(std::isfinite(angles.x) && std::isfinite(angles.y) && std::isfinite(angles.z));
            EXPECT_TRUE(SameRotation(Q::Euler(angles), q, 2e-3f));
        }
    }
}

TEST(QuaternionMathTest, AngleAxisNormalisesItsAxis) {
    // An axis of length 5 must give the same turn as a unit one. A zero axis has no direction to
    // normalise and gives exact identity.
    EXPECT_TRUE(SameRotation(Q::AngleAxis(90.0f, Vector3(0, 5, 0)), Q::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Q::AngleAxis(-45.0f, Vector3Right), Q::Euler(-45, 0, 0)));
    EXPECT_EQ(Q::AngleAxis(90.0f, Vector3Zero), QuaternionIdentity);
}

struct LookCase {
    const char* name;
    Vector3 forward;
    Vector3 up;
};

TEST(QuaternionMathTest, LookRotationPointsZAlongForwardAndKeepsYNearUp) {
    const LookCase cases[] = {
        {"right", Vector3Right, Vector3Up},
        {"back", -Vector3Forward, Vector3Up},
        {"diagonal, unnormalised", {3, 3, 0}, Vector3Up},
        {"down and ahead", {0, -1, 2}, Vector3Up},
        {"sideways up", Vector3Forward, Vector3Right},
        {"tilted up, unnormalised", {1, 0, 1}, {0, 2, 1}},
        {"a hair off straight up", {0, 1, 1e-4f}, Vector3Up},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion q = Q::LookRotation(c.forward, c.up);
        // Unit length is checked first, since a quaternion of another length could scale the
        // vectors it turns.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(VectorsNear(q * Vector3Forward, glm::normalize(c.forward)));
        // Closest to up: up with its forward part removed, renormalised (in double: near parallel
        // inputs cancel most of the digits).
        glm::dvec3 f = glm::normalize(glm::dvec3(c.forward));
        // For "down and ahead", f is (0, -0.447, 0.894) and its dot with up is -0.447, so the
        // remainder is (0, 0.8, 0.4), or (0, 0.894, 0.447) once normalised. In the last case the
        // remainder is only about 1e-4 long.
        glm::dvec3 u = glm::normalize(glm::dvec3(c.up));
        Vector3 expectedUp(glm::normalize(u - f * glm::dot(u, f)));
        EXPECT_TRUE(VectorsNear(q * Vector3Up, expectedUp));
    }
}

// The cases have no roll and a pitch within 90 degrees of level, because a forward direction
// carries no roll and the up vector decides it. With roll in the input, the rotation could not be
// recovered from its forward vector.
TEST(QuaternionMathTest, LookRotationOfAnUntiltedEulerDirectionGivesThatEuler) {
    const Vector3 eulers[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 0}, {-60, 200, 0}, {10, -170, 0}};
    for (const auto& e : eulers) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y);
        Quaternion q = Q::Euler(e);
        EXPECT_TRUE(SameRotation(Q::LookRotation(q * Vector3Forward), q));
    }
}

TEST(QuaternionMathTest, LookRotationDegenerateInputsStayFinite) {
    EXPECT_EQ(Q::LookRotation(Vector3Zero), QuaternionIdentity);
    EXPECT_TRUE(SameRotation(Q::LookRotation(Vector3(0, 0, 7)), QuaternionIdentity));

    // With forward parallel to up, the roll is undefined. The test therefore asks only for a unit
    // quaternion that points the right way and leaves the roll open.
    const Vector3 parallel[] = {Vector3Up, -Vector3Up, Vector3(0, 4, 0)};
    for (const auto& forward : parallel) {
        SCOPED_TRACE(::testing::Message() << forward.y);
        Quaternion q = Q::LookRotation(forward, Vector3Up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(VectorsNear(q * Vector3Forward, glm::normalize(forward)));
    }
    Quaternion noUp = Q::LookRotation(Vector3Right, Vector3Zero);
    EXPECT_TRUE(VectorsNear(noUp * Vector3Forward, Vector3Right));
}

// The two rotations are 90 degrees apart about y, and each test gets a fresh pair.
class RotateTowardsTest : public ::testing::Test {
protected:
    Quaternion from = QuaternionIdentity;
    Quaternion to = Q::Euler(0, 90, 0);
};

TEST_F(RotateTowardsTest, StepsByMaxDegreesAndLandsExactlyOnTarget) {
    Quaternion current = from;
    // The angle left goes 90, 60, 30, 0. Feeding each result into the next call also shows that
    // rounding does not build up beyond the tolerance.
    for (int step = 1; step <= 3; ++step) {
        Quaternion next = Q::RotateTowards(current, to, 30.0f);
        SCOPED_TRACE(step);
        EXPECT_NEAR(Q::Angle(current, next), 30.0f, 1e-3f);
        EXPECT_NEAR(Q::Angle(next, to), 90.0f - 30.0f * step, 1e-3f);
        current = next;
    }
    EXPECT_TRUE(SameRotation(current, to));
    // Three steps of 30 may end a rounding error away from the target, which SameRotation accepts.
    // One more call must snap to the target itself, hence the exact comparison.
    EXPECT_EQ(Q::RotateTowards(current, to, 30.0f), to);
}

// A step equal to or larger than the angle left returns the target bit for bit. In the last call
// both the step and the angle are 0, so a fraction computed as step over angle would be 0 / 0.
TEST_F(RotateTowardsTest, NeverOvershoots) {
    EXPECT_EQ(Q::RotateTowards(from, to, 90.0f), to);
    EXPECT_EQ(Q::RotateTowards(from, to, 500.0f), to);
    Quaternion almost = Q::Euler(0, 89.999f, 0);
    EXPECT_EQ(Q::RotateTowards(almost, to, 1.0f), to);
    EXPECT_EQ(Q::RotateTowards(to, to, 0.0f), to);
}

TEST_F(RotateTowardsTest, TurnsAboutTheShortestAxis) {
    Quaternion step = Q::RotateTowards(from, to, 10.0f);
    EXPECT_TRUE(SameRotation(step, Q::Euler(0, 10, 0)));
    // The negated target is the same rotation, so the turn is still 10 degrees the short way. A
    // negative step turns away from the target.
    EXPECT_TRUE(SameRotation(Q::RotateTowards(from, -to, 10.0f), Q::Euler(0, 10, 0)));
    EXPECT_TRUE(SameRotation(Q::RotateTowards(from, to, -10.0f), Q::Euler(0, -10, 0)));
    EXPECT_EQ(Q::RotateTowards(from, to, 0.0f), from);
}

TEST(QuaternionMathTest, NlerpTakesTheShortWayAndClampsT) {
    Quaternion a = QuaternionIdentity;
    Quaternion b = Q::Euler(0, 90, 0);
    // -b is the same rotation; without the flip the blend would swing through 135 degrees the long way.
    EXPECT_TRUE(SameRotation(Q::Nlerp(a, -b, 0.5f), Q::Euler(0, 45, 0)));
    // Halfway, normalised linear blending gives exactly half the turn by symmetry, so 45 degrees
    // can be expected here, which would not hold for other values of t.
    EXPECT_TRUE(SameRotation(Q::Nlerp(a, b, 0.5f), Q::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Q::Nlerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Q::Nlerp(a, b, -1.0f), a));
    // Before normalising, the blend at 0.3 is only about 0.94 long, so this fails if that step is
    // dropped.
    EXPECT_NEAR(glm::length(Q::Nlerp(a, b, 0.3f)), 1.0f, 1e-6f);
}

TEST(QuaternionMathTest, SlerpMovesAtConstantAngularSpeedTheShortWay) {
    Quaternion a = QuaternionIdentity;
    Quaternion b = Q::Euler(0, 120, 0);
    // A quarter of 120 degrees is 30. Nlerp would reach only about 27.8 here, so this case tells
    // the two apart.
    EXPECT_TRUE(SameRotation(Q::Slerp(a, b, 0.25f), Q::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Q::Slerp(a, -b, 0.25f), Q::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Q::Slerp(a, b, 1.5f), b));
}

struct QuaternionAngleCase {
    const char* name;
    Quaternion a, b;
    float degrees;
};

TEST(QuaternionMathTest, AngleIsTheTurnBetweenRotations) {
    // A turn of 200 degrees counts as 160 the other way round. For 0.01 degrees, the cosine of the
    // half angle differs from 1 by about 4e-9, which float cannot hold, so an acos of the dot
    // product would return 0 and miss the tolerance.
    const QuaternionAngleCase cases[] = {
        {"quarter turn", QuaternionIdentity, Q::Euler(0, 90, 0), 90.0f},
        {"negated is the same rotation", Q::Euler(0, 90, 0), -Q::Euler(0, 90, 0), 0.0f},
        {"more than half a turn goes the short way", QuaternionIdentity, Q::Euler(0, 200, 0), 160.0f},
        {"between two non-identity rotations", Q::Euler(0, 0, 30), Q::Euler(0, 0, -20), 50.0f},
        {"a hundredth of a degree", QuaternionIdentity, Q::AngleAxis(0.01f, Vector3Right), 0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Q::Angle(c.a, c.b), c.degrees, 1e-4f);
        EXPECT_NEAR(Q::Angle(c.b, c.a), c.degrees, 1e-4f);
    }
}

TEST(QuaternionMathTest, FromToRotationTurnsOneDirectionOntoTheOther) {
    // Opposite directions have a zero cross product, so an axis must be picked some other way. Any
    // perpendicular axis will do, which is why only the turned vector is checked. Equal directions
    // also have a zero cross product but need no turn.
    const Vector3 pairs[][2] = {
        {Vector3Forward, Vector3Right}, {Vector3(0, 0, 3), Vector3(1, 1, 0)},
        {Vector3Right, -Vector3Right},  {Vector3Up, -Vector3Up},
        {Vector3Up, Vector3Up},
    };
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(::testing::Message() << from.x << "," << from.y << "," << from.z << " -> " << to.x << ","
                                          << to.y << "," << to.z);
        Quaternion q = Q::FromToRotation(from, to);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(VectorsNear(q * glm::normalize(from), glm::normalize(to)));
    }
    // Shortest: the turn is exactly the angle between the directions.
    EXPECT_NEAR(Q::Angle(QuaternionIdentity, Q::FromToRotation(Vector3Forward, Vector3(1, 0, 1))), 45.0f,
                1e-4f);
    EXPECT_EQ(Q::FromToRotation(Vector3Zero, Vector3Up), QuaternionIdentity);
}

// Checks the inverse once by its effect on a vector and once by composing it with the original.
TEST(QuaternionMathTest, InverseUndoesTheRotation) {
    Quaternion q = Q::Euler(30, 45, 60);
    Vector3 v(1, -2, 3);
    EXPECT_TRUE(VectorsNear(Q::Rotate(Q::Inverse(q), Q::Rotate(q, v)), v));
    EXPECT_TRUE(SameRotation(q * Q::Inverse(q), QuaternionIdentity));
}

} // namespace
} // namespace engine
