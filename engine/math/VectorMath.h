#pragma once

#include "engine/math/MathTypes.h"

// Vector helpers over GLM with the engine's conventions (degrees; see MathTypes.h).
namespace engine::VectorMath {

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
// Unit vector along v; a zero (or vanishingly short) vector stays zero instead of turning into NaN.
Vector3 Normalized(const Vector3& v);

// Steps current towards target by at most maxDelta along the straight line, never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);

// Unsigned angle between the directions in degrees, 0..180; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle from -> to in degrees, positive when the turn is a positive rotation about axis
// (forward -> right about up is +90).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

Vector3 Project(const Vector3& v, const Vector3& onNormal);
// v without its component along planeNormal; v itself when the normal is zero.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);

} // namespace engine::VectorMath
