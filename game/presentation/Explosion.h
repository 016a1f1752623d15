#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

namespace Tarvik {

// One pooled burst of particles.
class Explosion : public engine::Component {
public:
    std::vector<engine::ParticleSystem*> ps;
    engine::Ref<engine::Transform> trans;

    void Init();
    // A unit below the point, every system cleared and started again.
    void Show(const engine::Vector3& position);
};

} // namespace Tarvik
