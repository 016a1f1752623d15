#pragma once

#include "engine/math/MathTypes.h"
#include "game/autoplay/LaunchJudge.h"
#include "game/autoplay/TrainWatch.h"

#include <cstddef>
#include <vector>

namespace Tarvik {

class CarsCannon;
class Platform;

// What a player can see of the crossing in front of the queue: every running train of the level,
// watched frame by frame, and whether a car launched now from the front of the queue would cross.
// The bot plays by it, and the beginner's marker and the continue's clear start show it.
class CrossingWatch {
public:
    // Call once a frame: the history of every train's turning, so its platform's turn is foreseen.
    void Observe(const CarsCannon& cannon, float gameTime);
    void Clear() { watch.Clear(); }

    // True when the front car of the queue, launched now, would clear every train of the current
    // platform (false when there is no front car or platform). aimAtTrain: see LaunchJudge.
    bool LaunchNowIsSafe(const CarsCannon& cannon, float gameTime, bool aimAtTrain = false);

    // True when a car launched from `from` along `forward` at `speed` would clear every enabled
    // train of the platform, judged from where the trains are now and every way they may turn
    // until the car is past them.
    bool PathIsClear(const Platform& platform, const engine::Vector3& from, const engine::Vector3& forward,
                     float speed, float gameTime, bool aimAtTrain = false);

private:
    // Reads the platform's enabled trains as the launch judgement sees them (reusing `trains`).
    void ReadTrains(const Platform& platform, float gameTime, float horizon);

    TrainWatch watch;
    LaunchJudge judge;
    std::vector<LaunchJudge::TrainView> trains; // reused
    size_t trainCount = 0;                      // how many of `trains` this frame's read filled
};

} // namespace Tarvik
