#pragma once

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "game/autoplay/BotTally.h"
#include "game/autoplay/Finger.h"
#include "game/autoplay/LaunchJudge.h"
#include "game/autoplay/MetaPlayer.h"
#include "game/autoplay/MistakeDraws.h"
#include "game/autoplay/RunEndPlayer.h"
#include "game/autoplay/TrainWatch.h"

#include <cstddef>
#include <vector>

namespace engine {
class World;
}

namespace Tarvik {

class BoardManager;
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
    // Owned by the world; the loop that steps the world calls Play after every step, as a
    // player's hand acts between frames (its thinking is not the game's frame cost).
    static AutoPlayer& Install(engine::World& world);

    // Holds the finger down whatever the trains do: cars run into them (to see and hear a crash);
    // then stays on the lost run.
    bool reckless = false;
    int levelsToWin = 0; // stop (ask the world to quit) after this many wins; 0 plays on
    BotTally tally;
    MistakeDraws mistakes;
    MetaPlayer meta;      // the shop, the daily bonus and the rate-me popup
    RunEndPlayer runEnd;  // the continue popup and the result screen

    void Play(engine::World& world);

    // True when a car launched from `from` along `forward` at `speed` would clear every
    // enabled train of the platform, judged from where the trains are now and every way they
    // may turn until the car is past them (see LaunchJudge).
    bool PathIsClear(const Platform& platform, const engine::Vector3& from, const engine::Vector3& forward,
                     float speed, float gameTime, bool aimAtTrain = false);

private:
    bool FindScene(const engine::World& world);
    bool LaunchNowIsSafe(bool aimAtTrain = false);
    void WatchTrains(float gameTime);
    // Reads the platform's enabled trains as the launch judgement sees them (reusing `trains`).
    void ReadTrains(const Platform& platform, float gameTime, float horizon);
    void HandleWin();
    void HandleOver() { ++tally.crashes; }
    void HandleContinue();
    void HandleRestart() { ++tally.restarts; }
    void HandleLoadDone();
    void HandleLoadStarts();

    engine::Ref<GameManager> game;
    engine::Ref<CarsCannon> cannon;
    engine::Ref<BoardManager> boards;
    engine::Ref<LevelManager> levels;
    Finger finger;
    bool winToCount = false;
    TrainWatch watch;
    LaunchJudge judge;
    std::vector<LaunchJudge::TrainView> trains; // reused
    size_t trainCount = 0;                      // how many of `trains` this frame's read filled
    bool doneAfterThisLoad = false; // the last level to win is won and the next one's number saved
};

} // namespace Tarvik
