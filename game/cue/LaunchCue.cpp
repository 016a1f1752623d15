/*
 * Judges late in each frame whether a car launched now would get across, and keeps the answer in
 * launchCrosses. The marker's go and wait sprites are drawn from it, and the launcher reads the
 * same value through the crossingIsClear callback set in Start. The level number decides how
 * strongly the marker shows, unless the launcher is waiting for a clear crossing.
 */
#include "game/cue/LaunchCue.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "game/core/BoardSwitch.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"

namespace Tarvik {

float LaunchCue::StrengthOnLevel(int levelID) {
    // The 0-based number: levels up to the last saved one (the largest int) must not overflow.
    if (levelID < fullLevels) return 1.0f;
    if (levelID >= fullLevels + fadeLevels) return 0.0f;
    // Dividing by fadeLevels + 1 keeps the last fading level visible. With 3 full and 2 fading
    // levels, number 3 gives 1 - 1/3, number 4 gives 1 - 2/3, and 5 has already returned 0.
    const int into = levelID - fullLevels + 1; // 1 .. fadeLevels while it fades
    return 1.0f - static_cast<float>(into) / static_cast<float>(fadeLevels + 1);
}

void LaunchCue::Start() {
    cannon = CarsCannon::Instance();
    game = GameManager::Instance();
    // The callback captures this object, so OnDestroy has to clear it before the launcher could
    // call into a dead cue.
    if (CarsCannon* launcher = cannon.Get()) launcher->crossingIsClear = [this] { return launchCrosses; };
    if (engine::Entity* shown = marker.Get()) shown->SetActive(false);
}

void LaunchCue::OnDestroy() {
    if (CarsCannon* launcher = cannon.Get()) launcher->crossingIsClear = nullptr;
}

void LaunchCue::LateUpdate() {
    CarsCannon* launcher = cannon.Get();
    const GameManager* state = game.Get();
    if (!launcher || !state) return;
    const float now = world().clock().time();
    // Runs on frames without a marker too, and ahead of the LaunchNowIsSafe call that uses the
    // same watch.
    crossing.Observe(*launcher, now);
    const bool playing = !state->transitionToAnotherPlatform && !state->gameOver && !state->gameWin;
    const BoardSwitch* boards = BoardSwitch::Instance();
    const bool onRoad = boards && (boards->CurrentBoardIs(BoardSwitch::Board::gameplay) ||
                                   boards->CurrentBoardIs(BoardSwitch::Board::mainMenu));
    float strength = StrengthOnLevel(LevelManager::currentLevelID());
    if (launcher->WaitsForClearCrossing()) strength = 1.0f; // the continue's clear start, on any level
    // With the marker hidden and the launcher not waiting, launchCrosses becomes false without a
    // judgement, so false can also mean that nobody asked.
    const bool show = playing && onRoad && strength > 0.0f;
    // The judgement is the costly part: made only while someone reads it.
    launchCrosses = (show || launcher->WaitsForClearCrossing()) && crossing.LaunchNowIsSafe(*launcher, now);
    if (engine::Entity* shown = marker.Get(); shown && shown->activeSelf() != show) shown->SetActive(show);
    if (show) Place(strength);
}

// Relies on LateUpdate having checked the cannon. The chunk equals the platform count once the
// last platform is passed, hence the range test; on an early return the marker stays where it was.
void LaunchCue::Place(float strength) {
    const CarsCannon& launcher = *cannon.Get();
    const ScenePrefabsManager* layout = launcher.currentScenePrefabsManager.Get();
    const int chunk = LevelManager::currentLevelChunkID;
    if (!layout || chunk < 0 || chunk >= static_cast<int>(layout->levelPlatforms.size())) return;
    const Platform* platform = layout->levelPlatforms[static_cast<size_t>(chunk)].Get();
    const engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    engine::Entity* shown = marker.Get();
    if (!spawn || !shown) return;
    // A go that the launcher would not take (input closed) is shown as a wait.
    const bool go = launchCrosses && launcher.allowInput();
    shown->transform().SetPosition(spawn->position() + spawn->forward() * aheadOfQueue +
                                   engine::Vector3{0.0f, 0.15f, 0.0f});
    if (engine::SpriteRenderer* sprite = goSprite.Get()) {
        sprite->entity().SetActive(go);
        sprite->color.a = strength;
    }
    if (engine::SpriteRenderer* sprite = waitSprite.Get()) {
        sprite->entity().SetActive(!go);
        sprite->color.a = strength;
    }
}

} // namespace Tarvik
