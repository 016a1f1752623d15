#pragma once

// Math conventions of the engine (one set, used everywhere):
//
// - Axes: +y up, +z forward, +x right. Coordinates are read as left-handed for display only; the
//   numbers are GLM's, so GLM's rotation formulas apply unchanged.
// - Angles are degrees at every engine API; radians stay inside the implementations.
// - Rotations are glm::quat (unit length). Positive angles follow GLM: rotating +z about +y by +90
//   gives +x, and rotating +z about +x by +90 gives -y.
// - Euler angles (x, y, z) are applied z first, then x, then y: q = qy * qx * qz. Read back by
//   QuaternionMath::EulerAngles they come out in [0, 360) each, with x taken from [-90, 90].

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
// Linear RGBA in 0..1; glm::vec4 already names its components r, g, b, a.
using Color = glm::vec4;

inline constexpr Vector3 Vector3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3Right{1.0f, 0.0f, 0.0f};
// glm::quat's constructor takes w first.
inline constexpr Quaternion QuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f};

} // namespace engine
