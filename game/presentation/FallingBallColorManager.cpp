/*
 * Chooses a colour theme by level and hands it to the background gradient, the fog colours and the
 * listeners of OnColorChange. Start applies the current level's theme at once, then joins the
 * level manager's load event, so each later load reads the id again and repaints.
 */
#include "game/presentation/FallingBallColorManager.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"

#include <glm/glm.hpp>

namespace Tarvik {

namespace {

engine::Ref<FallingBallColorManager> cachedInstance;

} // namespace

FallingBallColorManager* FallingBallColorManager::Instance() {
    return FindInstance(cachedInstance, "FallingBallColorManager");
}

// A negative id (none read yet) still picks a theme: the modulo is taken as a non-negative index.
const FallingBallColorManager::ColorSettings& FallingBallColorManager::CurrentColorSettings() const {
    // At least one theme is needed here, as the modulo divides by the count; UpdateColors checks
    // for that before it asks. With 5 themes, id 7 gives index 2 and id -1 gives 4.
    const int count = static_cast<int>(colors.size());
    const int index = ((currentColorSettingsID % count) + count) % count;
    return colors[static_cast<size_t>(index)];
}

engine::Color FallingBallColorManager::FogColorMainMenu() const {
    const ColorSettings& theme = CurrentColorSettings();
    // The weight counts towards gradientUp: a channel of 0.2 below and 0.7 above gives 0.49 here,
    // and 0.635 with the gameplay weight.
    return glm::mix(theme.gradientDown, theme.gradientUp, 0.58f);
}

engine::Color FallingBallColorManager::FogColorGameplay() const {
    const ColorSettings& theme = CurrentColorSettings();
    return glm::mix(theme.gradientDown, theme.gradientUp, 0.87f);
}

void FallingBallColorManager::UpdateColors() {
    // Listeners run before the material is repainted, but the new id is already set, so
    // CurrentColorSettings gives them the new theme.
    if (currentColorSettingsID != lastColorSettingsID && !OnColorChange.Empty()) {
        engine::Log::Detail("change11111111111");
        OnColorChange.Raise();
    }
    lastColorSettingsID = currentColorSettingsID;
    if (!bgGradientMaterial || colors.empty()) return;
    const ColorSettings& theme = CurrentColorSettings();
    bgGradientMaterial->SetColor("_ColorTop", theme.gradientUp);
    bgGradientMaterial->SetColor("_ColorBot", theme.gradientDown);
    bgGradientMaterial->SetColor(theme.gradientDown);
}

void FallingBallColorManager::Start() {
    currentColorSettingsID = LevelManager::currentLevelID();
    UpdateColors();
    // The joined manager is remembered so that OnDestroy leaves the very one that was joined,
    // without looking up an instance again.
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get())
        levels->OnLevelLoadIsDone.Join(this, &FallingBallColorManager::HandleLevelLoadIsDone);
}

void FallingBallColorManager::OnDestroy() {
    if (LevelManager* levels = joinedLevels.Get()) levels->OnLevelLoadIsDone.LeaveAll(this);
}

void FallingBallColorManager::HandleLevelLoadIsDone() {
    currentColorSettingsID = LevelManager::currentLevelID();
    UpdateColors();
}

} // namespace Tarvik
