/*
 * Compares the level and platform in play with those of the last frame, counts the presses on the
 * current platform, then sets the hint's visibility and words. Learning is one-way: once learned
 * is set, nothing here clears it and the hint stays hidden.
 */
#include "game/ui/TapHint.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/track/Train.h"

namespace Tarvik {

// showing starts out true, so this call gets past the early return in Show and reaches the entity.
void TapHint::Start() { Show(false); }

void TapHint::Update() {
    const int nowLevel = LevelManager::currentLevelID();
    const int nowChunk = LevelManager::currentLevelChunkID;
    // A new level or the level played again: count afresh. A platform cleared: learned if tapped.
    if (nowLevel != level || nowChunk < chunk) presses = 0;
    else if (nowChunk > chunk) {
        // With pressesToLearn at 2, two presses on platform 0 set learned when platform 1 comes
        // into play; one press does not.
        if (presses >= pressesToLearn) learned = true;
        presses = 0;
    }
    level = nowLevel;
    chunk = nowChunk;
    const GameManager* game = GameManager::Instance();
    const bool running = game && game->gameIsRunning;
    const engine::Input& input = world().input();
    // Counted after the reset above, so a press in the frame the platform changes belongs to the
    // new one.
    if (running && input.GetMouseButtonDown(0) && !input.pointerClaimed()) ++presses;
    Show(running && !learned && level <= lastLevel);
    if (engine::Text* text = hintText.Get(); text && showing) {
        const std::string& words = TrainsInPlay() ? trainWords : tapWords;
        if (text->text != words) text->text = words;
    }
}

// A running train stands on the platform in play (the first level's first platform has no rail).
bool TapHint::TrainsInPlay() {
    if (!layout) layout = world().FindObjectOfType<ScenePrefabsManager>();
    // Hides the int member of the same name.
    const ScenePrefabsManager* level = layout.Get();
    const int chunk = LevelManager::currentLevelChunkID;
    if (!level || chunk < 0 || chunk >= static_cast<int>(level->levelPlatforms.size())) return false;
    const Platform* platform = level->levelPlatforms[static_cast<size_t>(chunk)].Get();
    if (!platform) return false;
    for (const auto& train : platform->trains1)
        if (train && train->enabledTrain && train->entity().activeInHierarchy()) return true;
    return false;
}

void TapHint::Show(bool shown) {
    if (shown == showing) return;
    showing = shown;
    if (engine::Entity* entity = hint.Get()) entity->SetActive(shown);
}

} // namespace Tarvik
