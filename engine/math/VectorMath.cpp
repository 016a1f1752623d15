/*
 * Float vector helpers over GLM; angles go through the portable atan2, and Normalized and Project
 * give zero for vectors too short to divide by.
 */
#include "engine/math/VectorMath.h"

#include "engine/math/Mathf.h"
#include "engine/math/PortableMath.h"

#include <cmath>

namespace engine::VectorMath {

namespace {
// Below this length a direction carries no usable information.
constexpr float kTinyLength = 1e-5f;
} // namespace

float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::distance(a, b); }

Vector3 Normalized(const Vector3& v) {
    float length = Magnitude(v);
    return length > kTinyLength ? v / length : Vector3Zero;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 delta = target - current;
    float distance = Magnitude(delta);
    // The zero test matters for a negative maxDelta, which steps away from target: starting at
    // target, the next line would divide by zero.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta * (maxDelta / distance);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// atan2 of |cross| and dot keeps small angles exact where acos of the dot would lose them.
float Angle(const Vector3& from, const Vector3& to) {
    // Both arguments scale with the product of the two lengths, so neither input need be a unit
    // vector.
    return PortableMath::Atan2(Magnitude(glm::cross(from, to)), glm::dot(from, to)) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    // Exactly opposite directions have a zero cross product and give +180 whatever the axis.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sqrLength = SqrMagnitude(onNormal);
    if (sqrLength < kTinyLength * kTinyLength) return Vector3Zero;
    // The squared length makes up for a non-unit onNormal: (3, 4, 0) on (2, 0, 0) gives 6 / 4 =
    // 1.5, hence (3, 0, 0).
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

} // namespace engine::VectorMath
