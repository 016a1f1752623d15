#pragma once

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "game/autoplay/BotTally.h"
#include "game/autoplay/Finger.h"
#include "game/autoplay/CrossingWatch.h"
#include "game/autoplay/MetaPlayer.h"
#include "game/autoplay/MistakeDraws.h"
#include "game/autoplay/RunEndPlayer.h"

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

private:
    bool FindScene(const engine::World& world);
    bool LaunchNowIsSafe(bool aimAtTrain = false);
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
    CrossingWatch crossing;
    bool doneAfterThisLoad = false; // the last level to win is won and the next one's number saved
};

} // namespace Tarvik
