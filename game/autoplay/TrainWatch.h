#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace Tarvik {

class Train;

// One way a train may turn over the next seconds: at `rate` degrees a second, and, when it
// changes direction, easing towards `target` from `blendStart` seconds on.
struct TrainMotion {
    float rate = 0.0f;
    float target = 0.0f;
    float blendStart = 0.0f;
    bool blends = false;

    // Degrees turned after t seconds.
    float Offset(float t) const;
};

// What the player has seen of each train's turning, frame by frame: steady, or easing into the
// other direction, and since when. Two-way trains of the later levels reverse now and then, but
// never sooner than three seconds after their last change; that is enough to foresee every way
// a train can turn within the next seconds.
class TrainWatch {
public:
    void Clear() { seen.clear(); }
    void Observe(Train& train, float gameTime, bool mayReverse);
    // The motions a launch must be safe against within `horizon` seconds (out is reused).
    void Motions(const Train& train, float gameTime, float horizon, std::vector<TrainMotion>& out) const;

private:
    struct Seen {
        engine::Ref<Train> train;
        float lastRate = 0.0f;
        float target = 0.0f;
        float steadySince = 0.0f;
        bool blending = false;
        bool mayReverse = false;
    };
    const Seen* Find(const Train& train) const;

    std::vector<Seen> seen;
};

} // namespace Tarvik
