#pragma once

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "game/autoplay/MetaPlayer.h"
#include "game/autoplay/TrainWatch.h"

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
// and after a crash or a win asks the state controller to go on as a player's
// button press would.
class AutoPlayer {
public:
    // The car's sampled path as seen from one train's centre: offset, distance and time at each
    // sample, and its bearing once a piece has needed it.
    struct PathSample {
        float x;
        float z;
        float radius;
        float t;
        float angle;
        bool hasAngle;
    };

    AutoPlayer() { pathSamples.reserve(1024); }

    // Owned by the world; the loop that steps the world calls Play after every step, as a
    // player's hand acts between frames (its thinking is not the game's frame cost).
    static AutoPlayer& Install(engine::World& world);

    int levelsToWin = 0; // stop (ask the world to quit) after this many wins; 0 plays on
    int levelsWon = 0;
    int crashes = 0;
    long carsLaunched = 0;
    MetaPlayer meta; // the shop, the daily bonus and the rate-me popup
    // After a win, what the result board may offer first (rate-me, daily bonus) comes up within this.
    float offersSeconds = 1.3f;

    void Play(engine::World& world);

    // True when a car launched from `from` along `forward` at `speed` would clear every
    // enabled train of the platform, judged from where the trains are now and every way they
    // may turn until the car is past them.
    bool PathIsClear(const Platform& platform, const engine::Vector3& from, const engine::Vector3& forward,
                     float speed, float gameTime);

private:
    bool FindScene(const engine::World& world);
    void CountLaunches();
    void Touch(engine::World& world, bool down);
    bool LaunchNowIsSafe();
    void WatchTrains(float gameTime);
    void HandleWin();
    void HandleOver() { ++crashes; }
    void HandleLoadDone();
    void HandleLoadStarts();

    engine::Ref<GameManager> game;
    engine::Ref<CarsCannon> cannon;
    engine::Ref<BoardManager> boards;
    engine::Ref<LevelManager> levels;
    bool touching = false;
    bool askedToGoOn = false; // a restart or the next level was asked for and has not loaded yet
    int lastParkedCars = 0;
    TrainWatch watch;
    std::vector<TrainMotion> motions; // reused
    std::vector<PathSample> pathSamples; // reused
    float wonAt = 0.0f; // real time of the last win
    bool doneAfterThisLoad = false; // the last level to win is won and the next one's number saved
};

} // namespace Tarvik
