/*
 * Turns a radius and a scale into a sphere shape.
 */
#include "engine/physics/SphereCollider.h"


#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float smallest = 1e-4f;
} // namespace

void SphereCollider::SetRadius(float value) {
    sphereRadius = value;
    ShapeChanged();
}

VolumeShape SphereCollider::BuildShape(const glm::vec3& scale) const {
    float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    VolumeShape shape;
    shape.kind = VolumeShape::Kind::sphere;
    // Signs are dropped: radius 0.5 under scale (1, -3, 2) gives 1.5. A zero radius or scale still
    // gives 1e-4.
    shape.radius = std::max(std::abs(sphereRadius) * largest, smallest);
    return shape;
}

} // namespace engine
