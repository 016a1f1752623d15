#pragma once

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "game/autoplay/MetaPlayer.h"
#include "game/autoplay/TrainWatch.h"

#include <cstdint>
#include <vector>

namespace engine {
class World;
}

namespace Tarvik {

class BoardManager;
class ContinueGameController;
class GuiRectAnim;
class ResultScreenController;
class CarsCannon;
class GameManager;
class LevelManager;
class Platform;

// A player that only touches the screen: between two frames it looks at the scene as it
// stands (the front car, the trains of the current platform, their
// speeds) and holds the finger down for the next frame only when a car launched
// then would cross every rail between train pieces. It taps the main menu to start,
// and after a crash or a win presses the buttons of the popup and the result screen
// where they stand on the screen: continue for a video once a level when one is
// offered, otherwise no thanks; next level.
class AutoPlayer {
public:
    // The car's sampled path as seen from one train's centre: offset, distance and time at each
    // sample, its bearing once a piece has needed it, and whether the train's turns at its time
    // have been worked out.
    struct PathSample {
        float x;
        float z;
        float radius;
        float t;
        float angle;
        bool hasAngle;
        bool hasTurns;
    };

    AutoPlayer() {
        pathSamples.reserve(1024);
        pathTurns.reserve(16384);
    }

    // Owned by the world; the loop that steps the world calls Play after every step, as a
    // player's hand acts between frames (its thinking is not the game's frame cost).
    static AutoPlayer& Install(engine::World& world);

    // Holds the finger down whatever the trains do: cars run into them (to see and hear a crash);
    // then stays on the lost run.
    bool reckless = false;
    // Seconds spent on a won level before the next is asked for (to see the win view), if longer
    // than the wait for the result screen's offers.
    float lingerAfterWin = 0.0f;
    int levelsToWin = 0; // stop (ask the world to quit) after this many wins; 0 plays on
    int levelsWon = 0; // counted as the next level is saved as reached
    int crashes = 0;
    int continues = 0;
    int restarts = 0;
    long carsLaunched = 0;
    // Chance per platform of one deliberately unsafe launch, so that runs also crash.
    float mistakeChance = 0.0f;
    MetaPlayer meta; // the shop, the daily bonus and the rate-me popup
    // After a win, what the result board may offer first (rate-me, daily bonus) comes up within this.
    float offersSeconds = 1.3f;

    void Play(engine::World& world);

    // True when a car launched from `from` along `forward` at `speed` would clear every
    // enabled train of the platform, judged from where the trains are now and every way they
    // may turn until the car is past them.
    // aimAtTrain: judged without the safety margins and tighter still, true only when the car
    // would meet a piece (for a deliberate mistake).
    bool PathIsClear(const Platform& platform, const engine::Vector3& from, const engine::Vector3& forward,
                     float speed, float gameTime, bool aimAtTrain = false);

private:
    bool FindScene(const engine::World& world);
    void CountLaunches();
    void Touch(engine::World& world, bool down);
    bool LaunchNowIsSafe(bool aimAtTrain = false);
    void WatchTrains(float gameTime);
    void HandleWin();
    void HandleOver() { ++crashes; }
    void HandleContinue();
    void HandleRestart() { ++restarts; }
    void HandleLoadDone();
    void HandleLoadStarts();
    // After a crash or a win: the buttons of the board that is up. True while it has one to press.
    void PlayRunEnd(engine::World& world);
    // Press on one frame, release on the next, at the button's centre on screen; true on the release.
    bool TapButton(engine::World& world, const GuiRectAnim* button);
    static bool IsReady(const GuiRectAnim* button);
    bool ResultWatched(engine::World& world);
    void RollMistake();
    float NextUnit(); // 0..1, the bot's own sequence: the game's random numbers stay the game's

    engine::Ref<GameManager> game;
    engine::Ref<CarsCannon> cannon;
    engine::Ref<BoardManager> boards;
    engine::Ref<LevelManager> levels;
    engine::Ref<ContinueGameController> popup;
    engine::Ref<ResultScreenController> result;
    bool touching = false;
    bool tapDown = false; // a button press is down, to be released on the next frame
    bool continuedThisLevel = false;
    bool waitingForVideo = false; // continue was pressed; the video's answer has not come yet
    float continuePressedAt = 0.0f;
    bool winToCount = false;
    bool pressedNext = false; // the next-level button was pressed; the next level has not loaded yet
    int countUpsAtShow = 0;
    float resultShownAt = -1.0f; // real time the result screen came up; -1 while it is not up
    int mistakeChunk = -1;        // the platform the last roll was for
    bool mistakePending = false;
    std::uint32_t mistakeState = 0x9E3779B9u;
    int lastParkedCars = 0;
    TrainWatch watch;
    std::vector<TrainMotion> motions; // reused
    std::vector<PathSample> pathSamples; // reused
    std::vector<float> pathTurns; // reused: each motion's turn at each sample
    float wonAt = 0.0f; // real time of the last win
    bool doneAfterThisLoad = false; // the last level to win is won and the next one's number saved
};

} // namespace Tarvik
