#pragma once

#include <cstdint>

namespace engine {

// The frame's view of time. Advanced once per frame by the world with the
// real (unscaled) length of the frame; game code reads it, never a wall clock.
class Clock {
public:
    void Advance(double unscaledDelta) {
        // Only game time is clamped after a stall; real-time clocks keep the truth.
        double delta = unscaledDelta < maximumDeltaTime ? unscaledDelta : maximumDeltaTime;
        dt = delta * scale;
        gameTime += dt;
        unscaledDt = unscaledDelta;
        unscaledNow += unscaledDelta;
        realNow += unscaledDelta;
        ++frames;
    }

    float time() const { return static_cast<float>(gameTime); }
    float deltaTime() const { return static_cast<float>(dt); }
    float unscaledTime() const { return static_cast<float>(unscaledNow); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDt); }
    float realtimeSinceStartup() const { return static_cast<float>(realNow); }
    double timeAsDouble() const { return gameTime; }
    double unscaledTimeAsDouble() const { return unscaledNow; }
    double realtimeAsDouble() const { return realNow; }
    double unscaledDeltaTimeAsDouble() const { return unscaledDt; }
    uint64_t frameCount() const { return frames; }

    float timeScale() const { return static_cast<float>(scale); }
    void SetTimeScale(float value) { scale = value < 0.0f ? 0.0 : value; }
    int targetFrameRate() const { return targetRate; }
    void SetTargetFrameRate(int value) { targetRate = value; }

    // A frame longer than this (a stall, a debugger) counts as this long in game time.
    double maximumDeltaTime = 1.0 / 3.0;

private:
    double gameTime = 0.0;
    double dt = 0.0;
    double unscaledNow = 0.0;
    double unscaledDt = 0.0;
    double realNow = 0.0;
    double scale = 1.0;
    int targetRate = -1;
    uint64_t frames = 0;
};

} // namespace engine
