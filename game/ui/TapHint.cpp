#include "game/ui/TapHint.h"

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace Tarvik {

void TapHint::Start() { Show(false); }

void TapHint::Update() {
    const int nowLevel = LevelManager::currentLevelID();
    const int nowChunk = LevelManager::currentLevelChunkID;
    // A new level or the level played again: count afresh. A platform cleared: learned if tapped.
    if (nowLevel != level || nowChunk < chunk) presses = 0;
    else if (nowChunk > chunk) {
        if (presses >= pressesToLearn) learned = true;
        presses = 0;
    }
    level = nowLevel;
    chunk = nowChunk;
    const GameManager* game = GameManager::Instance();
    const bool running = game && game->gameIsRunning;
    const engine::Input& input = world().input();
    if (running && input.GetMouseButtonDown(0) && !input.pointerClaimed()) ++presses;
    Show(running && !learned && level <= lastLevel);
}

void TapHint::Show(bool shown) {
    if (shown == showing) return;
    showing = shown;
    if (engine::Entity* entity = hint.Get()) entity->SetActive(shown);
}

} // namespace Tarvik
