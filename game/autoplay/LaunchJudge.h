#pragma once

#include "engine/math/MathTypes.h"
#include "game/autoplay/TrainWatch.h"

#include <span>
#include <vector>

namespace Tarvik {

// Whether a car launched now would cross every rail between train pieces: geometry only, on the
// scene's data as the bot read it this frame (nothing here looks at the world).
class LaunchJudge {
public:
    // The launch: where the front car stands, the way it faces and its speed.
    struct Launch {
        engine::Vector3 from{0.0f};
        engine::Vector3 forward{0.0f, 0.0f, 1.0f};
        float speed = 0.0f;
    };
    // One enabled train of the platform: its centre, where its visible pieces are now and every
    // way it may turn until the car is past it.
    struct TrainView {
        engine::Vector3 centre{0.0f};
        std::vector<engine::Vector3> pieces;
        std::vector<TrainMotion> motions;
    };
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

    // The launch happens in the next frame, and the car starts moving in it.
    static constexpr float launchLatency = 1.0f / 60.0f;

    LaunchJudge() {
        samples.reserve(1024);
        turns.reserve(16384);
    }

    // True when the car would clear every train's pieces.
    // aimAtTrain: judged without the safety margins and tighter still, true only when the car
    // would meet a piece (for a deliberate mistake).
    bool PathIsClear(const Launch& launch, std::span<const TrainView> trains, bool aimAtTrain = false);

private:
    std::vector<PathSample> samples; // reused
    std::vector<float> turns;        // reused: each motion's turn at each sample
};

} // namespace Tarvik
