#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;

// The closest volume a ray met: where, facing which way, and how far along the ray.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace engine
