/*
 * Runs a game without a window in a single loop: it takes a frame length, steps the world, then
 * updates the figures and lets the automatic player act on the stepped world.
 */
#include "app/HeadlessLoop.h"

#include "app/Game.h"
#include "app/RunStats.h"
#include "app/ShutdownSignals.h"
#include "engine/core/World.h"
#include "game/autoplay/AutoPlayer.h"

#include <chrono>

namespace app {

long RunHeadless(Game& game, std::optional<double> seconds, RunStats* stats,
                 const std::function<std::optional<double>()>& nextFrame) {
    constexpr double step = 1.0 / 60.0;
    engine::World& world = game.world();
    long frames = 0;
    // Counted in frames, so a time scale of 0 cannot keep a timed run going forever.
    const long limit = seconds ? static_cast<long>(*seconds / step + 0.5) : -1;
    // A negative limit means no limit. One second gives 60 frames, whatever lengths nextFrame
    // hands out.
    while (!world.quitRequested() && (limit < 0 || frames < limit)) {
        if (ShutdownSignals::Received()) {
            world.RequestQuit();
            break;
        }
        const std::optional<double> length = nextFrame ? nextFrame() : std::optional<double>(step);
        if (!length) break;
        // The clock is read right around the step, so score polling and the automatic player's
        // work stay out of the recorded time.
        const auto start = std::chrono::steady_clock::now();
        world.Step(*length);
        if (stats)
            stats->RecordStep(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (stats) stats->score.Poll();
        if (Tarvik::AutoPlayer* bot = game.bot()) {
            bot->Play(world);
            if (stats) stats->NoteLevelsWon(bot->tally.levelsWon);
        }
        ++frames;
    }
    return frames;
}

} // namespace app
