#pragma once

#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace Tarvik {

class BoardManager;
class ContinueGameController;
class Finger;
class GameManager;
class GuiRectAnim;
class ResultScreenController;

// The automatic player's hand once a run has ended: on the continue popup it asks for a video
// once a level when one is offered (and there is progress to keep), otherwise says no thanks; on
// the result screen it watches the count-up for a moment and presses next.
class RunEndPlayer {
public:
    // Seconds spent on a won level before the next is asked for (to see the win view), if longer
    // than the wait for the result screen's offers.
    float lingerAfterWin = 0.0f;
    // After a win, what the result board may offer first (rate-me, daily bonus) comes up within this.
    float offersSeconds = 1.3f;

    void FindScene(const engine::World& world);
    // The buttons of the board that is up after a crash or a win. `offersBusy`: what the result
    // board offered first is still being answered.
    void Play(engine::World& world, Finger& finger, const GameManager& game, BoardManager& boards, bool offersBusy);
    // The result screen has been up for a moment and its count-up has ended (what it may bring up,
    // the daily bonus, comes then), or it has waited long enough.
    bool ResultWatched(engine::World& world, BoardManager& boards);
    // Next was pressed and the next level has not loaded yet.
    bool PressedNext() const { return pressedNext; }

    void Won(float realTime) { wonAt = realTime; }
    void Continued() { waitingForVideo = false; }
    void NewLevel();
    // Play is on: the next result screen is watched from its start.
    void InPlay() { resultShownAt = -1.0f; }

private:
    static bool IsReady(const GuiRectAnim* button);
    void PlayContinuePopup(engine::World& world, Finger& finger, BoardManager& boards);
    void PlayResultScreen(engine::World& world, Finger& finger, BoardManager& boards, bool offersBusy);

    engine::Ref<ContinueGameController> popup;
    engine::Ref<ResultScreenController> result;
    bool continuedThisLevel = false;
    bool waitingForVideo = false; // continue was pressed; the video's answer has not come yet
    float continuePressedAt = 0.0f;
    bool pressedNext = false;
    int countUpsAtShow = 0;
    float resultShownAt = -1.0f; // real time the result screen came up; -1 while it is not up
    float wonAt = 0.0f;          // real time of the last win
};

} // namespace Tarvik
