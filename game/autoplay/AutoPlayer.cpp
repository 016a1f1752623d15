#include "game/autoplay/AutoPlayer.h"

#include "engine/core/World.h"
#include "game/cars/CarsCannon.h"
#include "game/ui/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

#include <memory>

namespace Tarvik {

AutoPlayer& AutoPlayer::Install(engine::World& world) {
    return world.services().Own<AutoPlayer>(std::make_unique<AutoPlayer>());
}

bool AutoPlayer::FindScene(const engine::World& world) {
    if (game && cannon && boards && levels) return true;
    game = world.FindObjectOfType<GameManager>();
    cannon = world.FindObjectOfType<CarsCannon>();
    boards = world.FindObjectOfType<BoardManager>();
    levels = world.FindObjectOfType<LevelManager>();
    runEnd.FindScene(world);
    if (!game || !cannon || !boards || !levels) return false;
    game->OnGameWin.Join(this, &AutoPlayer::HandleWin);
    game->OnGameOver.Join(this, &AutoPlayer::HandleOver);
    game->OnGameContinue.Join(this, &AutoPlayer::HandleContinue);
    game->OnGameRestart.Join(this, &AutoPlayer::HandleRestart);
    levels->OnLevelLoadIsDone.Join(this, &AutoPlayer::HandleLoadDone);
    levels->OnLevelLoadStarts.Join(this, &AutoPlayer::HandleLoadStarts);
    return true;
}

// A win is saved as it happens, so it counts at once: the count and the save agree whenever the
// run is stopped, also while the result screen is up.
void AutoPlayer::HandleWin() {
    ++tally.levelsWon;
    winToCount = true;
    runEnd.Won(engine::World::Current().clock().realtimeSinceStartup());
}

void AutoPlayer::HandleContinue() {
    ++tally.continues;
    runEnd.Continued();
}

void AutoPlayer::HandleLoadDone() {
    runEnd.NewLevel();
    mistakes.NewLevel();
    crossing.Clear();
    tally.NewLevel();
}

// A run told to win N levels ends as the next level's load begins, once the result screen was seen.
void AutoPlayer::HandleLoadStarts() {
    if (winToCount && levelsToWin > 0 && tally.levelsWon >= levelsToWin) doneAfterThisLoad = true;
    winToCount = false;
}

bool AutoPlayer::LaunchNowIsSafe(bool aimAtTrain) {
    return crossing.LaunchNowIsSafe(*cannon, engine::World::Current().clock().time(), aimAtTrain);
}

void AutoPlayer::Play(engine::World& world) {
    if (!FindScene(world)) return;
    tally.CountLaunches(cannon->parkedCars);
    crossing.Observe(*cannon, world.clock().time());
    if (doneAfterThisLoad) {
        finger.Hold(world, false);
        world.RequestQuit();
        return;
    }
    // After a win the shop waits until the count-up (and whatever it brought up) has been seen.
    const bool betweenLevels = game->gameWin && !runEnd.PressedNext() && runEnd.ResultWatched(world, *boards);
    if (meta.Play(world, betweenLevels)) return;
    if (game->gameOver && reckless) { // stays on the lost run, to be looked at
        finger.Hold(world, false);
        return;
    }
    if (game->gameOver || game->gameWin) {
        runEnd.Play(world, finger, *game, *boards, meta.Busy());
        return;
    }
    runEnd.InPlay();
    // As a player would, it waits for the menu to settle (input open; the daily bonus may come first).
    if (boards->CurrentBoardIs(BoardManager::Board::mainMenu) && game->allowTapToDrive && cannon->allowInput()) {
        // A tap: down for a frame when it is safe, then up again.
        finger.Hold(world, !finger.IsDown() && LaunchNowIsSafe());
        return;
    }
    const bool canLaunch = game->gameIsRunning && cannon->allowInput() && !game->transitionToAnotherPlatform;
    // A fresh press inside the shot interval would queue a launch for later, whatever the trains
    // do by then: press only when the launch would be at once, then hold while it stays safe.
    const double nextFrame = world.clock().timeAsDouble() + world.clock().deltaTime();
    const bool pressWouldWait = !finger.IsDown() && cannon->nextShowTime >= nextFrame;
    mistakes.Roll(LevelManager::currentLevelChunkID);
    // The trains are judged only when a press now would launch: most frames of a level it could not.
    if (!canLaunch || pressWouldWait) {
        finger.Hold(world, false);
        return;
    }
    const bool safe = LaunchNowIsSafe();
    if (!safe && mistakes.Pending() && !finger.IsDown() && !LaunchNowIsSafe(true)) {
        mistakes.Spend(); // the one careless press of this platform
        finger.Hold(world, true);
        return;
    }
    finger.Hold(world, safe || reckless);
}

} // namespace Tarvik
