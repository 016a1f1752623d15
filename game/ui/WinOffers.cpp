/*
 * Runs the steps after a won game: OnGameWin starts a coroutine that brings up the result board,
 * lets the rate-me popup ask and then offers the daily bonus. The waits run on real time, so a
 * changed time scale does not stretch them. The current board is checked again before the bonus,
 * since the player may have moved on meanwhile.
 */
#include "game/ui/WinOffers.h"

#include "engine/core/World.h"
#include "game/core/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/ui/DailyBonusManager.h"
#include "game/ui/RateMeController.h"

namespace Tarvik {

using Board = BoardManager::Board;

void WinOffers::Start() {
    joinedGame = GameManager::Instance();
    if (GameManager* game = joinedGame.Get()) game->OnGameWin.Join(this, &WinOffers::HandleGameWin);
}

void WinOffers::OnDestroy() {
    // Leaves the very manager joined in Start, not whatever Instance() returns by now. If that one
    // is gone there is nothing to leave.
    if (GameManager* game = joinedGame.Get()) game->OnGameWin.Leave(this, &WinOffers::HandleGameWin);
}

void WinOffers::HandleGameWin() {
    StartRoutine(OffersCor());
}

engine::Routine WinOffers::OffersCor() {
    co_await engine::WaitForSecondsRealtime(0.1f);
    BoardManager* boards = BoardManager::Instance();
    if (!boards || boards->CurrentBoardIs(Board::resultScreen)) co_return;
    boards->ShowBoard(Board::resultScreen);
    co_await engine::WaitForSecondsRealtime(0.1f);
    if (RateMeController* rateMe = RateMeController::Instance()) rateMe->TryShow();
    co_await engine::WaitForSecondsRealtime(countUpSeconds);
    // The daily bonus waits for the popup to be answered, as it would at the end of a count-up.
    while (boards->CurrentBoardIs(Board::rateMePopup)) co_await engine::NextFrame();
    if (boards->CurrentBoardIs(Board::resultScreen))
        if (DailyBonusManager* bonus = DailyBonusManager::Instance()) bonus->TryToShowDailyBonus();
}

} // namespace Tarvik
