#pragma once

#include "engine/math/MathTypes.h"

#include <optional>

namespace engine {
class World;
}

namespace app {

// Stops a window run a set time after its first crash, so the last frame (the screenshot) shows
// how the crash reads behind the continue popup; logs the crash's place in window pixels.
class CrashShot {
public:
    explicit CrashShot(double delay) : delay(delay) {}

    // After every step: notes the crash once and asks the world to quit when the delay is over.
    void AfterStep(engine::World& world);

private:
    double delay;
    std::optional<double> crashedAt; // game time of the first crash
};

} // namespace app
