/*
 * Fades a gradient sprite by writing two colours into its material frame by frame. Awake joins the
 * events of the game, the level loader and the colour manager, and their handlers ask for a fade
 * in or out. Those requests pass through Fade, which stops the running routine before starting
 * ShowHideCor, so two fades do not write the material at once. The flag show holds the last
 * direction begun and also acts as the gate in Fade.
 */
#include "game/presentation/GradientMaskController.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/FallingBallColorManager.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace Tarvik {

void GradientMaskController::Awake() {
    if (auto* sprite = entity().GetComponent<engine::SpriteRenderer>()) {
        rend = sprite;
        mat = sprite->material();
    }
    joinedGame = GameManager::Instance();
    if (GameManager* game = joinedGame.Get()) {
        game->OnGameWin.Join(this, &GradientMaskController::HandleGameWin);
        game->OnGameRun.Join(this, &GradientMaskController::HandleGameRun);
        game->OnGameRestart.Join(this, &GradientMaskController::HandleGameRestart);
    }
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get())
        levels->OnLevelLoadIsDone.Join(this, &GradientMaskController::HandleLevelLoadIsDone);
    // A copy is kept because colorManager is public and may be reassigned; OnDestroy must leave
    // the object that was joined here.
    joinedColors = colorManager;
    if (FallingBallColorManager* colors = joinedColors.Get())
        colors->OnColorChange.Join(this, &GradientMaskController::HandleColorChange);
}

void GradientMaskController::OnDestroy() {
    if (GameManager* game = joinedGame.Get()) {
        game->OnGameWin.LeaveAll(this);
        game->OnGameRun.LeaveAll(this);
        game->OnGameRestart.LeaveAll(this);
    }
    if (LevelManager* levels = joinedLevels.Get()) levels->OnLevelLoadIsDone.LeaveAll(this);
    if (FallingBallColorManager* colors = joinedColors.Get()) colors->OnColorChange.LeaveAll(this);
}

void GradientMaskController::HandleLevelLoadIsDone() {
    // Only chunk 0 hides the dimmer; loads that finish with another current chunk leave it alone.
    if (LevelManager::currentLevelChunkID == 0) HideDimmer();
}

void GradientMaskController::HandleColorChange() {
    if (show) ShowDimmer();
    else HideDimmer();
}

void GradientMaskController::ShowDimmer() { Fade(true); }
void GradientMaskController::HideDimmer() { Fade(false); }

void GradientMaskController::Fade(bool showUp) {
    if (!show) return;
    StopAllRoutines();
    StartRoutine(ShowHideCor(showUp));
}

engine::Routine GradientMaskController::ShowHideCor(bool showUp) {
    // Set ahead of the checks below, so a hide request closes the gate in Fade even when there is
    // no theme or material to fade.
    show = showUp;
    FallingBallColorManager* colors = colorManager.Get();
    if (!colors || colors->colors.empty() || !mat) co_return;
    const FallingBallColorManager::ColorSettings& theme = colors->CurrentColorSettings();
    // Both ends begin as the theme colour and only one alpha is zeroed below, so the hue stays
    // constant during the fade. These are copies, so a theme change does not alter a fade under
    // way.
    engine::Color topStart = theme.gradientUp, topEnd = theme.gradientUp;
    engine::Color bottomStart = theme.gradientDown, bottomEnd = theme.gradientDown;
    if (showUp) {
        topStart.a = bottomStart.a = 0.0f;
        if (engine::SpriteRenderer* sprite = rend.Get()) sprite->SetEnabled(true);
    } else {
        topEnd.a = bottomEnd.a = 0.0f;
    }
    float factor = 0.0f;
    const float speed = 2.0f;
    while (true) {
        // Unscaled time keeps the fade moving when game time is slowed or stopped. At 2 per second
        // the factor passes 1 after about half a second.
        factor += world().clock().unscaledDeltaTime() * speed;
        const float t = std::clamp(factor, 0.0f, 1.0f);
        mat->SetColor(colorTopName, glm::mix(topStart, topEnd, t));
        mat->SetColor(colorBottomName, glm::mix(bottomStart, bottomEnd, t));
        co_await engine::NextFrame();
        // Tested after the wait, so the final colours stay in place for a frame before the sprite
        // is switched off.
        if (factor >= 1.0f) {
            if (!showUp)
                if (engine::SpriteRenderer* sprite = rend.Get()) sprite->SetEnabled(false);
            co_return;
        }
    }
}

} // namespace Tarvik
