#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

// One live particle, in world space.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    Color color{1.0f};
    float size = 1.0f;
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f; // the renderer fades by remaining / start
};

enum class ParticleShape {
    cone,   // from a disc of shapeRadius in the entity's xy plane, spreading up to coneAngle around +z
    sphere, // from inside a ball of shapeRadius, straight outwards
};

} // namespace engine
