#pragma once

#include "engine/math/MathTypes.h"

// Rotation helpers over glm::quat with the engine's conventions (degrees, Euler order z-x-y; see
// MathTypes.h). Every result is a unit quaternion.
namespace engine::QuaternionMath {

// Rotation by z degrees about +z, then x about +x, then y about +y: qy * qx * qz.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// The Euler angles of q, each in [0, 360), with x taken from [-90, 90] (so 270..360 or 0..90).
// At the x = +-90 gimbal only y +- z is defined; z is then reported as 0.
Vector3 EulerAngles(const Quaternion& q);

// Rotation by radians about a unit axis: glm::angleAxis with the portable sine and cosine.
Quaternion AxisRotation(const Vector3& unitAxis, float radians);
// Rotation by degrees about axis (normalised here); identity for a zero axis.
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion Inverse(const Quaternion& q);
Vector3 Rotate(const Quaternion& q, const Vector3& v);

// Normalised linear blend, always the short way round; t clamped to 0..1. Lerp is the same thing.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Constant angular speed blend, the short way round; t clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

// Angle in degrees (0..180) of the rotation taking a to b.
float Angle(const Quaternion& a, const Quaternion& b);
// Turns from towards to by at most maxDegrees; returns to exactly once it is within reach.
// A negative maxDegrees turns away from to.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Rotation whose +z is forward and whose +y is as close to up as possible. Identity for a zero
// forward; when forward is parallel to up, the shortest turn from +z to forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3Up);
// Shortest rotation taking direction from to direction to; identity if either is zero.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

} // namespace engine::QuaternionMath
