#include "game/core/GameManager.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/UiInput.h"
#include "game/core/BoardSwitch.h"
#include "game/core/FallingBall.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelLayout.h"
#include "game/core/LevelManager.h"

#include <algorithm>

namespace Tarvik {

using Board = BoardSwitch::Board;

namespace {

void ShowBoard(Board board) {
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->ShowBoard(board);
}

bool CurrentBoardIs(Board board) {
    BoardSwitch* boards = BoardSwitch::Instance();
    return boards && boards->CurrentBoardIs(board);
}

} // namespace

GameManager* GameManager::Instance() {
    static engine::Ref<GameManager> cache;
    return FindInstance(cache, "GameManager");
}

void GameManager::Awake() {
    world().clock().SetTimeScale(1.0f);
    world().clock().SetTargetFrameRate(60);
}

void GameManager::Start() {
    // The joined manager is remembered so that OnDestroy leaves that same object's event, and does
    // nothing if it has died by then.
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get()) levels->OnLevelLoadIsDone.Join(this, &GameManager::HandleLevelLoadIsDone);
}

void GameManager::OnDestroy() {
    if (LevelManager* levels = joinedLevels.Get()) levels->OnLevelLoadIsDone.Leave(this, &GameManager::HandleLevelLoadIsDone);
}

// LoadNextLevel does not clear gameWin itself; until this runs after a win, GameOver and GameWin
// would both return early on the new level.
void GameManager::HandleLevelLoadIsDone() {
    gameOver = false;
    gameWin = false;
}

void GameManager::LevelStartRun() {
    if (LevelManager::currentLevelChunkID == 0) OnLevelStart.Raise();
    ResumeRun();
}

void GameManager::ResumeRun() {
    gameIsRunning = true;
    world().clock().SetTimeScale(1.0f);
    ShowBoard(Board::gameplay);
    OnGameRun.Raise();
}

void GameManager::GameOver() {
    if (gameWin || gameOver) return; // whichever came first holds
    gameIsRunning = false;
    gameOver = true;
    OnGameOverBegins.Raise();
    ShowBoard(Board::continueGamePopup);
    OnGameOver.Raise();
}

void GameManager::GameWin() {
    if (gameWin || gameOver) return;
    gameIsRunning = false;
    gameWin = true;
    OnGameWin.Raise();
    // gameWin is set by now: that is what makes the report a won level.
    OnGameWinSettled.Raise();
}

void GameManager::ContinueLevelAfterGameOver() {
    if (!CurrentBoardIs(Board::continueGamePopup)) return;
    gameOver = false;
    gameWin = false;
    OnGameContinue.Raise();
    // The same run goes on: its coins and near misses stay, and no second level_start is reported.
    ResumeRun();
}

void GameManager::ReloadLevelAfterGameOver(float delay) {
    // A second call finds the loading board current and is ignored.
    if (!CurrentBoardIs(Board::continueGamePopup)) return;
    StartRoutine(ReloadLevelCor(delay));
}

engine::Routine GameManager::ReloadLevelCor(float delay) {
    ShowBoard(Board::loadingScreen);
    // Real seconds pass whatever the time scale is. gameOver stays set through the wait, so a late
    // GameOver or GameWin is still ignored.
    co_await engine::WaitForSecondsRealtime(delay);
    gameOver = false;
    gameWin = false;
    if (LevelManager* levels = LevelManager::Instance()) levels->ReloadLevel();
    OnGameRestart.Raise();
}

// A repeated call drops the pending load and starts the 0.75 second wait afresh, so two quick
// calls advance one level, not two.
void GameManager::LoadNextLevel() {
    if (loadNextLevelRoutine != 0) StopRoutine(loadNextLevelRoutine);
    loadNextLevelRoutine = StartRoutine(LoadNextLevelCor());
}

engine::Routine GameManager::LoadNextLevelCor() {
    ShowBoard(Board::loadingScreen);
    co_await engine::WaitForSecondsRealtime(0.75f);
    // Cleared once the wait is over, so a later LoadNextLevel does not try to stop a routine that
    // is already past it.
    loadNextLevelRoutine = 0;
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadNextLevel();
}

void GameManager::StartTransitToAnotherPlatform() {
    transitionToAnotherPlatform = true;
    OnStartTransitToAnotherPlatform.Raise();
}

void GameManager::EndTransitToAnotherPlatform() {
    transitionToAnotherPlatform = false;
    OnEndTransitToAnotherPlatform.Raise();
}

void GameManager::Update() {
    CheckBackKey();
    ShowTapToPlayHint();
    if (allowTapToDrive) {
        CheckTapToPlay();
    } else if (!gameWin && nextUpdateCurrentActiveBallTime < world().clock().time()) {
        nextUpdateCurrentActiveBallTime = world().clock().time() + 0.5f;
        ChooseActiveBall();
    }
}

// One press does one thing: a board on top with a way back closes, else the host's exit flow runs.
void GameManager::CheckBackKey() {
    if (!world().input().GetKeyUp(engine::KeyCode::escape)) return;
    if (!hasFocus) return; // the host's window on top has the key
    if (CurrentBoardIs(Board::shop) || CurrentBoardIs(Board::rateMePopup)) {
        OnBackOnBoard.Raise(CurrentBoardIs(Board::shop) ? Board::shop : Board::rateMePopup);
        return;
    }
    engine::HostBridge& host = engine::HostBridge::In(world());
    if (host.QueryBool("isSupportExit"))
        host.Send(8, "");
    else
        world().RequestQuit();
}

// Leaves out the top fifth and the right 30% of the band between 0.2 and 0.3 of the height. On a
// 1000 by 2000 screen, a touch at y 500 counts only when x is below 700, while y 1600 and above
// never counts.
bool GameManager::IsInTapToPlayZone(float x, float y, float width, float height) {
    if (y > 0.3f * height && y < 0.8f * height) return true;
    if (y < 0.2f * height) return true;
    return y >= 0.2f * height && y <= 0.3f * height && x < 0.7f * width;
}

void GameManager::CheckTapToPlay() {
    const engine::Input& input = world().input();
    if (!input.GetMouseButton(0) || !CurrentBoardIs(Board::mainMenu)) return;
    const engine::Vector2 at = input.mousePosition();
    // A press on a button is the button's, wherever the canvas has put it on this screen's shape.
    if (const engine::UiInput* ui = world().services().Get<engine::UiInput>();
        ui && (ui->pressBeganOnButton() || ui->ButtonAt(at)))
        return;
    const engine::Screen& screen = world().screen();
    if (IsInTapToPlayZone(at.x, at.y, static_cast<float>(screen.width), static_cast<float>(screen.height)))
        ButtonTapToPlay();
}

// While the first barrier is red a tap starts nothing (a train is at the crossing): the hint waits
// for green, so the player sees why.
void GameManager::ShowTapToPlayHint() {
    engine::Entity* hint = tapToPlayHint.Get();
    if (!hint || !CurrentBoardIs(Board::mainMenu)) return;
    const bool ready = allowTapToDrive && FirstBarrierIsGreen();
    if (hint->activeSelf() != ready) hint->SetActive(ready);
}

bool GameManager::FirstBarrierIsGreen() const {
    // Asked on every frame a touch is held on the main menu: the layout is searched for only when stale.
    const LevelLayout* level = FindQuietly(layout);
    return level && level->FirstBarrierIsGreen();
}

void GameManager::ButtonTapToPlay() {
    if (allowTapToDrive && CurrentBoardIs(Board::mainMenu) && FirstBarrierIsGreen()) LevelStartRun();
    // On every call, also while the barrier is red: the banner and the video readiness are refreshed.
    OnTapToPlay.Raise();
}

void GameManager::ButtonShowShop() { OnShowShop.Raise(); }

void GameManager::MoreGame() { OnMoreGame.Raise(); }

// The button takes the flag as it is at this moment; call again to follow a later change.
void GameManager::enableAdButton() {
    const bool videoReady = engine::HostBridge::In(world()).QueryBool("getVideoFlag");
    if (engine::Entity* button = getCoinsAdButton.Get()) button->SetActive(videoReady);
}

void GameManager::AddBall(FallingBall* ball) {
    balls.push_back(ball);
    if (balls.size() == 1) currentActiveBall = ball;
}

void GameManager::RemoveBall(FallingBall* ball) {
    balls.erase(std::remove(balls.begin(), balls.end(), ball), balls.end());
    // Drops the pointer so it cannot outlive the ball; CurrentActiveBall then falls back to the
    // first one registered.
    if (currentActiveBall == ball) currentActiveBall = nullptr;
}

FallingBall* GameManager::CurrentActiveBall() {
    if (!currentActiveBall && !balls.empty()) currentActiveBall = balls.front();
    return currentActiveBall;
}

bool GameManager::IsAnyBallInGame() const {
    return std::any_of(balls.begin(), balls.end(), [](const FallingBall* b) { return b->IsInPlay(); });
}

// Exactly one ball must be in play: with none left this is false, as it is with two.
bool GameManager::IsLastBallInGame() const {
    return std::count_if(balls.begin(), balls.end(), [](const FallingBall* b) { return b->IsInPlay(); }) == 1;
}

void GameManager::PrepareStartWithOneBall() {
    if (balls.size() < 2) return;
    // Runs from the back so that erasing does not shift the balls still to be visited: with three
    // balls it removes index 2, then 1. The early return above keeps the unsigned size() - 1 from
    // being zero or wrapping.
    for (size_t i = balls.size() - 1; i >= 1; --i) {
        world().Destroy(&balls[i]->entity());
        balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(i));
    }
    currentActiveBall = balls.front();
    if (balls.front()->bigger) balls.front()->Bigger(false);
}

void GameManager::ChooseActiveBall() {
    if (balls.size() < 2) return;
    // Lowest ball is the one in danger; on the bonus chunk the highest one is followed.
    const bool highest = LevelManager::IsBonus();
    FallingBall* chosen = nullptr;
    float best = 0.0f;
    for (FallingBall* ball : balls) {
        if (!ball->IsInPlay()) continue;
        const float y = ball->transform().position().y;
        // The first ball in play is taken whatever its height, and ties keep the earlier one.
        // Heights 3, 1, 2 give the ball at 1 normally and the one at 3 on the bonus chunk.
        if (!chosen || (highest ? y > best : y < best)) {
            chosen = ball;
            best = y;
        }
    }
    // With no ball in play the previous choice stands.
    if (chosen) currentActiveBall = chosen;
}

} // namespace Tarvik
