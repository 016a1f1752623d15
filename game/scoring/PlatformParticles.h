#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Tarvik {

// The fireworks of a platform, one effect per child.
class PlatformParticles : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> particlesObjs;

    // Seam: the fireworks sound and the one-by-one activation land with the effects.
    void ShowParticles() {}
};

} // namespace Tarvik
