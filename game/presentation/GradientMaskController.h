#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

#include <memory>
#include <string>

namespace engine {
class Material;
class SpriteRenderer;
} // namespace engine

namespace Tarvik {

class FallingBallColorManager;
class GameManager;
class LevelManager;

// The background dimmer: a gradient sprite in the theme's colours that fades in over the scene and
// out again. Once it has faded out it stays out (show turns false and every later call is ignored).
class GradientMaskController : public engine::Component {
public:
    engine::Ref<FallingBallColorManager> colorManager;
    std::shared_ptr<engine::Material> mat;
    engine::Ref<engine::SpriteRenderer> rend;
    std::string colorTopName = "_ColorTop";
    std::string colorBottomName = "_ColorBot";
    bool show = true;

    void ShowDimmer();
    void HideDimmer();

    void Awake() override;
    void OnDestroy() override;

private:
    void HandleGameWin() {}
    void HandleGameRun() { HideDimmer(); }
    void HandleGameRestart() { ShowDimmer(); }
    void HandleLevelLoadIsDone();
    void HandleColorChange();
    void Fade(bool showUp);
    engine::Routine ShowHideCor(bool showUp);

    engine::Ref<GameManager> joinedGame;
    engine::Ref<LevelManager> joinedLevels;
    engine::Ref<FallingBallColorManager> joinedColors;
};

} // namespace Tarvik
