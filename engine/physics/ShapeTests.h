#pragma once

#include "engine/physics/VolumeShape.h"

#include <glm/vec3.hpp>

// Exact touch tests and ray entries for the placed shapes of the collision world: sphere, capsule
// (a segment with a radius) and oriented box. Distances are true Euclidean ones between the solids.
namespace engine::ShapeTests {

// Whether the two solids are within `distance` of each other (overlapping counts).
bool Touching(const VolumeShape& a, const VolumeShape& b, float distance);

// Squared distance from a point to the solid (0 inside).
float PointDistanceSquared(const VolumeShape& shape, const glm::vec3& point);

// Squared distance between the segment from p to q and a box.
float SegmentBoxDistanceSquared(const glm::vec3& p, const glm::vec3& q, const VolumeShape& box);

// Where a ray from outside first enters the solid, within [0, length] along the unit direction;
// a ray that starts inside (or on) the solid does not enter it.
bool RayEntry(const VolumeShape& shape, const glm::vec3& origin, const glm::vec3& direction, float length,
              float& entry, glm::vec3& normal);

} // namespace engine::ShapeTests
