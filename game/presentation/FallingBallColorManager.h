#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace Tarvik {

class LevelManager;

// Picks the level's colour theme from the saved level number (themes repeat over the levels),
// paints the background gradient with it and derives the fog and clear colours of the main menu
// and of play.
class FallingBallColorManager : public engine::Component {
public:
    struct ColorSettings {
        engine::Color gradientUp{1.0f};
        engine::Color gradientDown{1.0f};
    };

    static FallingBallColorManager* Instance();

    std::shared_ptr<engine::Material> bgGradientMaterial;
    engine::Event<> OnColorChange;
    std::vector<ColorSettings> colors;
    std::int32_t currentColorSettingsID = -1;
    std::int32_t lastColorSettingsID = -1;

    const ColorSettings& CurrentColorSettings() const;
    engine::Color FogColorMainMenu() const;
    engine::Color FogColorGameplay() const;
    void UpdateColors();

    void Start() override;
    void OnDestroy() override;

private:
    void HandleLevelLoadIsDone();

    engine::Ref<LevelManager> joinedLevels;
};

} // namespace Tarvik
