#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/core/BoardSwitch.h"

#include <vector>

namespace Tarvik {

class FallingBall;
class LevelLayout;
class LevelManager;

// Knows whether a run is going, lost or won, and whether the cars are moving to
// the next platform. Other parts read its flags and join its events.
class GameManager : public engine::Component {
public:
    // The scene's one GameManager, found on first use and cached while it lives.
    static GameManager* Instance();

    engine::Event<> OnGameOver;
    engine::Event<> OnGameWin;
    engine::Event<> OnGameRun;
    engine::Event<> OnGameRestart;
    engine::Event<> OnGameContinue;
    engine::Event<> OnStartTransitToAnotherPlatform;
    engine::Event<> OnEndTransitToAnotherPlatform;
    // A level's run begins at its first platform (not a continue, not the next platform), before
    // the gameplay board shows: its tallies reset and it is reported.
    engine::Event<> OnLevelStart;
    // The run is lost: raised before the continue popup shows (the loose sound, the popup's count-down).
    engine::Event<> OnGameOverBegins;
    // After every OnGameWin listener has run: the win is settled (the level saved as won).
    engine::Event<> OnGameWinSettled;
    // The back key on a board that has a way back of its own (the shop, the rate-me popup).
    engine::Event<BoardSwitch::Board> OnBackOnBoard;
    // Every press of tap-to-play, after the run started or did not.
    engine::Event<> OnTapToPlay;
    engine::Event<> OnShowShop;
    engine::Event<> OnMoreGame;

    bool gameIsRunning = false;
    bool gameOver = false;
    bool gameWin = false;
    bool transitionToAnotherPlatform = false;
    std::vector<FallingBall*> balls;
    FallingBall* currentActiveBall = nullptr;
    bool allowTapToDrive = false;
    float nextUpdateCurrentActiveBallTime = 0.0f;
    engine::Ref<engine::Entity> getCoinsAdButton;
    // The main menu's "tap to play" hint: shown only while a tap would start the run.
    engine::Ref<engine::Entity> tapToPlayHint;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override { hasFocus = focused; }

    void LevelStartRun();
    void GameOver();
    void GameWin();
    void ContinueLevelAfterGameOver();
    void ReloadLevelAfterGameOver(float delay);
    void LoadNextLevel();
    void StartTransitToAnotherPlatform();
    void EndTransitToAnotherPlatform();

    void ButtonTapToPlay();
    void ButtonShowShop();
    void MoreGame();
    void enableAdButton();
    void Button_NoAds() {}

    // The ball registry stays empty in this game: no ball entities exist.
    void AddBall(FallingBall* ball);
    void RemoveBall(FallingBall* ball);
    FallingBall* CurrentActiveBall();
    void PrepareStartWithOneBall();
    bool IsAnyBallInGame() const;
    bool IsLastBallInGame() const;

    // The main-menu zones where a held touch starts the run (pixels, y from the bottom).
    static bool IsInTapToPlayZone(float x, float y, float width, float height);

private:
    void HandleLevelLoadIsDone();
    // The run (re)starts without touching its tallies.
    void ResumeRun();
    void CheckBackKey();
    void CheckTapToPlay();
    void ShowTapToPlayHint();
    void ChooseActiveBall();
    bool FirstBarrierIsGreen() const;
    engine::Routine ReloadLevelCor(float delay);
    engine::Routine LoadNextLevelCor();

    engine::RoutineId loadNextLevelRoutine = 0;
    engine::Ref<LevelManager> joinedLevels;
    mutable engine::Ref<LevelLayout> layout; // found again when stale
    bool hasFocus = true; // false while a host window (an ad, the exit dialog) lies over the game
};

} // namespace Tarvik
