/*
 * Holds a capsule's radius, height and axis and turns them, with the scale, into a VolumeShape. An
 * accepted setter call ends in ShapeChanged; a refused direction keeps the old axis and skips it.
 * BuildShape drops signs, so mirrored scales and negative sizes give the same capsule.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"


#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr float smallest = 1e-4f;
} // namespace

void CapsuleCollider::SetRadius(float value) {
    capsuleRadius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    capsuleHeight = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    if (value < 0 || value > 2) {
        Log::Error("CapsuleCollider direction " + std::to_string(value) + " is not an axis (0, 1 or 2)");
        return;
    }
    axis = value;
    ShapeChanged();
}

VolumeShape CapsuleCollider::BuildShape(const glm::vec3& scale) const {
    glm::vec3 size = glm::abs(scale);
    // The modulo picks the two other axes: for axis 1 they are 2 and 0.
    float across = std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
    float radius = std::max(std::abs(capsuleRadius) * across, smallest);
    // The straight part lies between the caps' centres.
    float straight = std::max(std::abs(capsuleHeight) * size[axis] - 2.0f * radius, 0.0f);
    VolumeShape shape;
    shape.kind = VolumeShape::Kind::capsule;
    shape.radius = radius;
    // Radius 0.5 and height 2 at scale 1 leave a straight part of 1, so 0.5 here.
    shape.halfLength = 0.5f * straight;
    shape.axis = axis;
    return shape;
}

} // namespace engine
