#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// The frame's view of time. Advanced once per step by the world with the
// real (unscaled) length of the step; game code reads it, never a wall clock.
// A frame is one step unless its game time is longer than maximumStepTime: then
// the world runs it as StepsFor(length) equal steps, each a frame for the game
// (deltaTime, frameCount), so movement and contacts never take a longer stride
// than maximumStepTime however long the frame was.
class Clock {
public:
    void Advance(double unscaledDelta) {
        // Only game time is clamped after a stall; real-time clocks keep the truth.
        AdvanceStep(unscaledDelta, unscaledDelta < maximumDeltaTime ? unscaledDelta : maximumDeltaTime);
    }

    // One of the steps of a split frame: its share of the real time and of the clamped game time
    // (before the time scale).
    void AdvanceStep(double unscaledDelta, double clampedDelta) {
        dt = clampedDelta * scale;
        gameTime += dt;
        unscaledDt = unscaledDelta;
        unscaledNow += unscaledDelta;
        realNow += unscaledDelta;
        ++frames;
    }

    // How many steps a frame of this real length is run as: 1 while its game time is within
    // maximumStepTime (a fixed 1/60 s frame is one step, exactly as it is given), otherwise the
    // fewest equal steps that are each no longer.
    int StepsFor(double unscaledDelta) const {
        const double game = (unscaledDelta < maximumDeltaTime ? unscaledDelta : maximumDeltaTime) * scale;
        if (!(maximumStepTime > 0.0) || !(game > maximumStepTime)) return 1;
        const double steps = std::ceil(game / maximumStepTime);
        return steps < maximumSteps ? static_cast<int>(steps) : maximumSteps;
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
    // The longest step of game time; 0 runs every frame as one step whatever its length.
    double maximumStepTime = 1.0 / 60.0;
    // However fast time is made to run, a frame is never split into more steps than this.
    static constexpr int maximumSteps = 240;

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
