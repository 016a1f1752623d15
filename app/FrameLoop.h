#pragma once

#include <functional>
#include <optional>

namespace engine {
class World;
}

namespace platform {
class SdlFrontEnd;
}

namespace app {

class CrashShot;
class Game;
class RunStats;

// The frames of every run: a window on the desktop or in a browser, headless, the bot, a replay.
// Without a front end a frame is a fixed 1/60 s (or the length a replay recorded), run as fast as
// the CPU allows. With one, the frame reads the window's input first, is as long as it really took
// and is drawn after its step; while the window is hidden nothing steps or draws.
class FrameLoop {
public:
    struct Plan {
        // Game time to run for: counted in fixed frames without a front end (so no clock setting can
        // stretch it), in unscaled time with one.
        std::optional<double> seconds;
        // Each frame's length, none once there are no more (a replay's recorded frames); without a
        // front end only.
        std::function<std::optional<double>()> frameLengths;
        // While it answers true a window's frame steps with no time passing (the host's dialog is up):
        // input is read and the frame drawn, but nothing moves.
        std::function<bool()> standStill;
        // After each step, with the step's wall time in microseconds.
        std::function<void(double)> afterStep;
    };

    // The game's own work around each step: the run's figures, the automatic player, the host's hold
    // on the game and, when given, the crash shot.
    static Plan ForGame(Game& game, RunStats& stats, CrashShot* crashShot = nullptr);

    // frontEnd is null for a run without a window.
    FrameLoop(engine::World& world, platform::SdlFrontEnd* frontEnd, Plan plan);

    // For hosts that call one frame at a time (a browser): Begin once, Frame until it answers false,
    // then End. A frame ends the run when the game asked to quit, the time is up, the frames ran out
    // or a stop signal arrived.
    void Begin();
    bool Frame();
    void End();
    // Begin, the frames paced to the clock's frame rate (waiting, not spinning, while the window is
    // hidden), End. Returns the number of frames stepped.
    long Run();

    long framesStepped() const { return frames; }

private:
    bool Over() const;

    engine::World& world;
    platform::SdlFrontEnd* frontEnd;
    Plan plan;
    long frameLimit = -1;
    long frames = 0;
};

} // namespace app
