#include "game/meta/RateMeController.h"

#include "engine/settings/SettingsStore.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"

namespace Tarvik {

RateMeController* RateMeController::Instance() {
    static engine::Ref<RateMeController> cache;
    return FindInstance(cache, "RateMeController");
}

bool RateMeController::TryShow() {
    if (engine::SettingsStore::Current().GetInt(mayShowKey, 1) != 1 || LevelManager::currentLevelID() < 3) return false;
    ShowBoard();
    return true;
}

void RateMeController::ShowBoard() {
    engine::SettingsStore::Current().SetInt(mayShowKey, 0);
    engine::SettingsStore::Current().Save();
    if (BoardManager* boards = BoardManager::Instance()) {
        boardToBack = boards->CurrentBoard();
        boards->ShowBoard(BoardManager::Board::rateMePopup);
    }
}

void RateMeController::Hide() {
    if (BoardManager* boards = BoardManager::Instance()) boards->ShowBoard(boardToBack);
}

} // namespace Tarvik
