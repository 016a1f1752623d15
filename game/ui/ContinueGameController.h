#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/ui/BoardManager.h"

#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Tarvik {

class GameManager;

class GuiRectAnim;
class SDK;

// The popup after a crash: how far the run got, a ten-second offer to continue for a
// rewarded video, and the restart (no-thanks) way out. The countdown runs on real time,
// so it goes on whatever the game's time scale.
class ContinueGameController : public engine::Component {
public:
    static ContinueGameController* Instance();

    static constexpr float gameoverDuration = 10.0f;
    // The way out joins the offer once the ring has lost this much of its fill.
    static constexpr float noThanxFill = 0.7f;
    static constexpr float noThanxDelay = 1.0f;

    bool showCountDown = false;
    engine::Ref<engine::Image> gameoverPopupTimer;
    std::vector<engine::Ref<engine::Image>> chunks;
    engine::Ref<engine::Text> parkedTxt;
    engine::Ref<engine::Text> levelTxt;
    float restartLevelDelay = 0.75f;
    // Seconds of real time the popup's panels wait before they slide in, so the crash behind the
    // dimmer is seen first; the countdown starts when they do.
    float crashBeat = 0.0f;
    engine::Ref<GuiRectAnim> noThanxButton;
    engine::Ref<GuiRectAnim> continueButton;
    engine::Ref<GuiRectAnim> noAdsButton;
    engine::Ref<GuiRectAnim> timerCircle;
    engine::Ref<GuiRectAnim> statsPanel;
    engine::Ref<engine::Text> parkedCarsValue;
    engine::Ref<engine::Text> missesValue;
    engine::Ref<engine::Text> coinsValue;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StopTimer(bool reset);
    void Button_Restart();
    void Button_Resume();
    void VideoAdWatchedSuccesfull();
    void VideoAdFailedOrCancel();
    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board board);

    // Parked of total cars as a whole percentage, halves to the even neighbour; 0 without cars.
    static int ParkedPercentage(int parked, int total);

private:
    void ShowBoard();
    // Markers, level and percentage; returns the parked cars.
    int FillHeader();
    // alreadyElapsed: seconds of the countdown already gone (a countdown that goes on after a stop).
    void StartCountDown(float alreadyElapsed = 0.0f);
    engine::Routine DisableGameOverPopup(float alreadyElapsed);
    engine::Routine ShowNoThanxButtonCor();
    engine::Routine ShowBoardCor();

    void HandleGameOverBegins() { showCountDown = true; }

    engine::Ref<BoardManager> joinedBoards;
    engine::Ref<GameManager> joinedGame;
    engine::Ref<SDK> joinedSdk;
    engine::RoutineId countDownRoutine = 0;
    float countDownElapsed = 0.0f; // where the running (or last stopped) countdown stands
    engine::RoutineId noThanxRoutine = 0;
    engine::RoutineId showRoutine = 0;
};

} // namespace Tarvik
