#include "engine/math/QuaternionMath.h"

#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"

// glm::rotation lives in an extension GLM marks experimental; its interface has been stable for years.
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <numbers>

namespace engine::QuaternionMath {

namespace {
// cos(x) below this is treated as the x = +-90 gimbal. Float input carries about 1e-7 of noise, so
// there the split between y and z is noise too; above it both are well defined.
constexpr double kGimbalCos = 1e-5;

float WrapDegrees(double radians) {
    return Mathf::Repeat(static_cast<float>(radians * (180.0 / std::numbers::pi)), 360.0f);
}
} // namespace

Quaternion Euler(float x, float y, float z) {
    return glm::angleAxis(y * Mathf::Deg2Rad, Vector3Up) * glm::angleAxis(x * Mathf::Deg2Rad, Vector3Right) *
           glm::angleAxis(z * Mathf::Deg2Rad, Vector3Forward);
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// With R = Ry * Rx * Rz, row 1 of R is (cos x sin z, cos x cos z, -sin x), which gives x and z. Undoing
// z leaves Ry * Rx, whose first column (cos y, 0, -sin y) gives y at full precision even at the gimbal.
// Done in double so the round trip through floats stays tight.
Vector3 EulerAngles(const Quaternion& q) {
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q))); // m[column][row]
    double cosX = std::hypot(m[0][1], m[1][1]);
    double x = std::atan2(-m[2][1], cosX);
    double z = cosX > kGimbalCos ? std::atan2(m[0][1], m[1][1]) : 0.0;
    double cz = std::cos(z);
    double sz = std::sin(z);
    double cosY = m[0][0] * cz - m[1][0] * sz;
    double minusSinY = m[0][2] * cz - m[1][2] * sz;
    double y = std::atan2(-minusSinY, cosY);
    return {WrapDegrees(x), WrapDegrees(y), WrapDegrees(z)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 unitAxis = VectorMath::Normalized(axis);
    if (unitAxis == Vector3Zero) return QuaternionIdentity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, unitAxis);
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; blending towards the one nearer a takes the short way.
    Quaternion target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + target * t);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return Nlerp(a, b, t); }

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    // glm::slerp already flips to the short way; near-equal inputs fall back to an unnormalised mix.
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

// Half-angle from atan2 of the delta's vector and scalar parts: exact for small angles, where
// acos of the dot product would lose most of its digits.
float Angle(const Quaternion& a, const Quaternion& b) {
    Quaternion delta = glm::inverse(a) * b;
    float halfSin = glm::length(Vector3(delta.x, delta.y, delta.z));
    return 2.0f * std::atan2(halfSin, std::fabs(delta.w)) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    float t = maxDegrees / angle;
    if (t >= 1.0f) return to;
    return glm::normalize(glm::slerp(from, to, t));
}

// Builds the basis directly: glm::quatLookAtLH only guards the right vector's length loosely, which
// skews the result when forward is within a fraction of a degree of up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 unitForward = VectorMath::Normalized(forward);
    if (unitForward == Vector3Zero) return QuaternionIdentity;
    Vector3 right = glm::cross(up, unitForward);
    if (up == Vector3Zero || VectorMath::SqrMagnitude(right) < 1e-12f * VectorMath::SqrMagnitude(up)) {
        return FromToRotation(Vector3Forward, unitForward);
    }
    right = glm::normalize(right);
    Vector3 trueUp = glm::cross(unitForward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, unitForward)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = VectorMath::Normalized(from);
    Vector3 b = VectorMath::Normalized(to);
    if (a == Vector3Zero || b == Vector3Zero) return QuaternionIdentity;
    return glm::normalize(glm::rotation(a, b));
}

} // namespace engine::QuaternionMath
