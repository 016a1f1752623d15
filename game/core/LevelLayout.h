#pragma once

#include "engine/core/Component.h"

namespace Tarvik {

// What the run's state asks of the built level. The layout (platforms, trains, barriers) sits above
// the run's state, so the state asks through this and the layout answers.
class LevelLayout : public engine::Component {
public:
    // The platforms a level has when no layout is loaded.
    static constexpr int defaultLevelLength = 4;

    virtual int PlatformCount() const = 0;
    // A tap starts the run only while the first platform's barrier is green (no train at the crossing).
    virtual bool FirstBarrierIsGreen() const = 0;
};

} // namespace Tarvik
