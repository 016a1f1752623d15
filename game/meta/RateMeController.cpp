#include "game/meta/RateMeController.h"

#include "engine/settings/SettingsStore.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"

namespace Tarvik {

RateMeController* RateMeController::Instance() {
    static engine::Ref<RateMeController> cache;
    return FindInstance(cache, "RateMeController");
}

void RateMeController::Start() {
    joinedGame = world().FindObjectOfType<GameManager>();
    if (GameManager* game = joinedGame.Get()) game->OnBackOnBoard.Join(this, &RateMeController::HandleBackOnBoard);
}

void RateMeController::OnDestroy() {
    if (GameManager* game = joinedGame.Get()) game->OnBackOnBoard.Leave(this, &RateMeController::HandleBackOnBoard);
}

void RateMeController::HandleBackOnBoard(BoardManager::Board board) {
    if (board == BoardManager::Board::rateMePopup) Button_NO();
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
