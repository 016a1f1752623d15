#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/time/Routine.h"

#include <vector>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

namespace Tarvik {

// Fires the celebration emitters (the children of its entity) one after another, each from a
// random spot across the view, while the result screen is up.
class ResultPageParticleController : public engine::Component {
public:
    float particleShootDelay = 0.5f;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    std::vector<engine::Ref<engine::Transform>> particlesTrans;
    std::vector<engine::Vector3> particlesTransStartPos;

    void Enable();
    void Disable();

private:
    engine::Routine ParticlesCor();

    bool collected = false;
    engine::RoutineId shooting = 0;
};

} // namespace Tarvik
