#include "game/autoplay/TrainWatch.h"

#include "engine/math/PortableMath.h"
#include "game/track/Train.h"

#include <algorithm>
#include <cmath>

namespace Tarvik {

namespace {

// The shortest pause between two changes of direction, in seconds of game time.
constexpr float shortestPause = 3.0f;
// How often within the horizon a change of direction is assumed to begin.
constexpr float reversalStep = 0.2f;

} // namespace

float TrainMotion::Offset(float t) const {
    if (!blends || t <= blendStart) return rate * t;
    // The train eases from rate to target by the share dt of the difference each frame.
    const float since = t - blendStart;
    return rate * blendStart + target * since + (rate - target) * (1.0f - engine::PortableMath::Exp(-since));
}

const TrainWatch::Seen* TrainWatch::Find(const Train& train) const {
    for (const Seen& entry : seen)
        if (entry.train.Get() == &train) return &entry;
    return nullptr;
}

void TrainWatch::Observe(Train& train, float gameTime, bool mayReverse) {
    const float rate = train.trainVelocity.y;
    auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.train.Get() == &train; });
    if (it == seen.end()) {
        // Its pause may be nearly over when first seen: assume it can start back at once.
        Seen entry;
        entry.train = &train;
        entry.lastRate = entry.target = rate;
        entry.steadySince = gameTime - shortestPause;
        entry.mayReverse = mayReverse;
        seen.push_back(entry);
        return;
    }
    Seen& entry = *it;
    entry.mayReverse = mayReverse;
    const float change = rate - entry.lastRate;
    if (std::fabs(change) > 1e-4f) {
        if (!entry.blending) entry.target = (change > 0.0f ? 1.0f : -1.0f) * std::fabs(train.speed);
        entry.blending = true;
    } else if (entry.blending) {
        entry.blending = false; // the change of direction is over
        entry.steadySince = gameTime;
    }
    entry.lastRate = rate;
}

void TrainWatch::Motions(const Train& train, float gameTime, float horizon, std::vector<TrainMotion>& out) const {
    out.clear();
    const float rate = train.trainVelocity.y;
    const Seen* entry = Find(train);
    if (entry && entry->blending) {
        out.push_back({rate, entry->target, 0.0f, true});
        return;
    }
    out.push_back({rate, 0.0f, 0.0f, false});
    if (!entry || !entry->mayReverse) return;
    // A steady two-way train may start back at any moment once its pause can be over.
    const float earliest = std::max(0.0f, shortestPause - (gameTime - entry->steadySince));
    for (float start = earliest; start < horizon; start += reversalStep) out.push_back({rate, -rate, start, true});
}

} // namespace Tarvik
