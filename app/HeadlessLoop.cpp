#include "app/HeadlessLoop.h"

#include "app/Game.h"
#include "engine/core/World.h"

namespace app {

long RunHeadless(Game& game, std::optional<double> seconds) {
    constexpr double step = 1.0 / 60.0;
    engine::World& world = game.world();
    long frames = 0;
    // Counted in frames, so a time scale of 0 cannot keep a timed run going forever.
    const long limit = seconds ? static_cast<long>(*seconds / step + 0.5) : -1;
    while (!world.quitRequested() && (limit < 0 || frames < limit)) {
        world.Step(step);
        ++frames;
    }
    return frames;
}

} // namespace app
