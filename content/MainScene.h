#pragma once

#include <functional>

namespace engine {
class World;
}

namespace content {

// What a world puts in before the main scene wakes: services, saved values, a bot.
using BeforeLoad = std::function<void(engine::World&)>;

// Builds the game's main scene in `world`: an in-memory save unless the world already has a store,
// the game's content, then `beforeLoad`, then the scene (its managers wake as it is built, so what
// they should see must be in by then). False when the scene could not be built.
bool LoadMainScene(engine::World& world, const BeforeLoad& beforeLoad = {});

// Today's daily bonus taken and the rate-me popup answered, so play goes straight from the main
// menu into a run (for worlds that do not answer those popups).
void SkipStartUpPopups(engine::World& world);

} // namespace content
