#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/presentation/QualityManager.h"

#include <string>

namespace Tarvik {

class LevelManager;

// Puts every universal-shader material of the loaded scenes through the feature manager with the
// budget of the chosen quality: at start for the main scene and after each level load for the
// level's. A material carries its budgets as "_LodLimitHigh" and "_LodLimitLow"; the one chosen is
// written to "_LodLimit" before the manager reads it; which one follows the quality (QualityManager).
// A material's "_QueueOverride" replaces the blend set-up's render queue.
class ShaderLodSetup : public engine::Component {
public:
    static constexpr const char* qualityKey = QualityManager::qualityKey;

    static bool HighQuality();
    // Every material of every renderer slot, each once.
    static void ApplyToScene(bool highQuality);

    void Start() override;
    void OnDestroy() override;

private:
    void HandleLevelLoadIsDone() { ApplyToScene(HighQuality()); }

    engine::Ref<LevelManager> joinedLevels;
};

} // namespace Tarvik
