#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

// A volume's shape: its dimensions at the lossy scale it was built for, and where it is in the
// world since the last sync. Box: half edge lengths along its axes, and the radius its edges and
// corners are rounded by where it meets a sphere, a capsule or a ray (two boxes meet as sharp
// ones). Sphere: radius. Capsule: radius and half the straight part between the caps' centres,
// along local axis `axis`.
struct VolumeShape {
    enum class Kind : uint8_t { sphere, capsule, box };

    Kind kind = Kind::sphere;
    glm::vec3 halfExtents{0.0f};
    float rounding = 0.0f;
    float radius = 0.0f;
    float halfLength = 0.0f;
    int axis = 1;

    // Placement: the centre, the unit axes (a proper rotation; boxes only), the capsule's centre
    // to one cap centre, and the world box around it all.
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 halfSegment{0.0f};
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

} // namespace engine
