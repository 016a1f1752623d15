#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

namespace Tarvik {

class LevelManager;

// Celebration particles for a won level: they play at most once until the next level has loaded.
class LevelWinParticles : public engine::Component {
public:
    static LevelWinParticles* Instance();

    std::vector<engine::ParticleSystem*> particles;
    bool allowShow = true;

    void Start() override;
    void OnDestroy() override;
    void Show();
    void HandleLevelLoadIsDone() { allowShow = true; }

private:
    engine::Ref<LevelManager> joinedLevels;
};

} // namespace Tarvik
