#include "engine/math/QuaternionMath.h"

#include "engine/math/Mathf.h"
#include "engine/math/PortableMath.h"
#include "engine/math/VectorMath.h"

#include <cmath>
#include <limits>
#include <numbers>

// GLM's angleAxis, slerp and rotation call the C library's sin, cos and acos; rotations decide the
// game's state, so the ones here are GLM's formulas with the engine's portable maths.

namespace engine::QuaternionMath {

namespace {
// cos(x) below this is treated as the x = +-90 gimbal. Float input carries about 1e-7 of noise, so
// there the split between y and z is noise too; above it both are well defined.
constexpr double kGimbalCos = 1e-5;

float WrapDegrees(double radians) {
    return Mathf::Repeat(static_cast<float>(radians * (180.0 / std::numbers::pi)), 360.0f);
}

constexpr float slerpLinearBelow = std::numeric_limits<float>::epsilon();

// GLM's slerp: the short way round, a plain blend where the angle is too small to divide by.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion z = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        z = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - slerpLinearBelow)
        return Quaternion(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t), glm::mix(a.z, z.z, t));
    const float angle = PortableMath::Acos(cosTheta);
    return (PortableMath::Sin((1.0f - t) * angle) * a + PortableMath::Sin(t * angle) * z) / PortableMath::Sin(angle);
}
} // namespace

Quaternion AxisRotation(const Vector3& unitAxis, float radians) {
    float sine = 0.0f, cosine = 1.0f;
    PortableMath::SinCos(radians * 0.5f, sine, cosine);
    return Quaternion(cosine, unitAxis * sine);
}

Quaternion Euler(float x, float y, float z) {
    return AxisRotation(Vector3Up, y * Mathf::Deg2Rad) * AxisRotation(Vector3Right, x * Mathf::Deg2Rad) *
           AxisRotation(Vector3Forward, z * Mathf::Deg2Rad);
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// With R = Ry * Rx * Rz, row 1 of R is (cos x sin z, cos x cos z, -sin x), which gives x and z. Undoing
// z leaves Ry * Rx, whose first column (cos y, 0, -sin y) gives y at full precision even at the gimbal.
// Done in double so the round trip through floats stays tight.
Vector3 EulerAngles(const Quaternion& q) {
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q))); // m[column][row]
    double cosX = PortableMath::Hypot(m[0][1], m[1][1]);
    double x = PortableMath::Atan2(-m[2][1], cosX);
    double z = cosX > kGimbalCos ? PortableMath::Atan2(m[0][1], m[1][1]) : 0.0;
    double sz = 0.0, cz = 1.0;
    PortableMath::SinCos(z, sz, cz);
    double cosY = m[0][0] * cz - m[1][0] * sz;
    double minusSinY = m[0][2] * cz - m[1][2] * sz;
    double y = PortableMath::Atan2(-minusSinY, cosY);
    return {WrapDegrees(x), WrapDegrees(y), WrapDegrees(z)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 unitAxis = VectorMath::Normalized(axis);
    if (unitAxis == Vector3Zero) return QuaternionIdentity;
    return AxisRotation(unitAxis, degrees * Mathf::Deg2Rad);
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
    // Near-equal inputs fall back to an unnormalised mix.
    return glm::normalize(SlerpUnclamped(a, b, Mathf::Clamp01(t)));
}

// Half-angle from atan2 of the delta's vector and scalar parts: exact for small angles, where
// acos of the dot product would lose most of its digits.
float Angle(const Quaternion& a, const Quaternion& b) {
    Quaternion delta = glm::inverse(a) * b;
    float halfSin = glm::length(Vector3(delta.x, delta.y, delta.z));
    return 2.0f * PortableMath::Atan2(halfSin, std::fabs(delta.w)) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    float t = maxDegrees / angle;
    if (t >= 1.0f) return to;
    return glm::normalize(SlerpUnclamped(from, to, t));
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
    // GLM's rotation (Melax's half-way form), the opposite case turning half round a perpendicular.
    const float cosTheta = glm::dot(a, b);
    const float epsilon = std::numeric_limits<float>::epsilon();
    if (cosTheta >= 1.0f - epsilon) return QuaternionIdentity;
    if (cosTheta < -1.0f + epsilon) {
        Vector3 axis = glm::cross(Vector3Forward, a);
        if (glm::dot(axis, axis) < epsilon) axis = glm::cross(Vector3Right, a);
        return glm::normalize(AxisRotation(glm::normalize(axis), Mathf::PI));
    }
    const Vector3 axis = glm::cross(a, b);
    const float s = std::sqrt((1.0f + cosTheta) * 2.0f);
    const float invs = 1.0f / s;
    return glm::normalize(Quaternion(s * 0.5f, axis.x * invs, axis.y * invs, axis.z * invs));
}

} // namespace engine::QuaternionMath
