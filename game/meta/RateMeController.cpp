/*
 * Puts the rating popup over the current board and returns to that board once the popup is
 * answered. TryShow() checks the stored flag and the level, ShowBoard() clears the flag and notes
 * the board behind, and Hide() brings it back. A back event for the popup board takes the same
 * path as the No button.
 */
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

void RateMeController::HandleBackOnBoard(BoardSwitch::Board board) {
    if (board == BoardSwitch::Board::rateMePopup) Button_NO();
}

bool RateMeController::TryShow() {
    // A missing flag reads as 1. At level id 2 this returns false with the flag untouched, so a
    // later call at 3 can still show the popup.
    if (engine::SettingsStore::Current().GetInt(mayShowKey, 1) != 1 || LevelManager::currentLevelID() < 3) return false;
    ShowBoard();
    return true;
}

void RateMeController::ShowBoard() {
    // The flag is spent on showing, not on answering.
    engine::SettingsStore::Current().SetInt(mayShowKey, 0);
    engine::SettingsStore::Current().SaveSoon();
    if (BoardSwitch* boards = BoardSwitch::Instance()) {
        boardToBack = boards->CurrentBoard();
        boards->ShowBoard(BoardSwitch::Board::rateMePopup);
    }
}

void RateMeController::Hide() {
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->ShowBoard(boardToBack);
}

} // namespace Tarvik
