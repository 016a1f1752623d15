#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Tarvik {

// The fireworks of a platform, one effect per child, switched on one by one in random order.
class PlatformParticles : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> particlesObjs;

    void Awake() override;
    void ShowParticles();

private:
    engine::Routine ShowParticlesCor();
};

} // namespace Tarvik
