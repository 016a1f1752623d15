#include "content/Content.h"

#include "engine/core/World.h"

namespace content {

void RegisterContent(engine::World& world) {
    // The main scene is empty until the game's managers move in.
    world.scenes().Register(mainSceneName, [](engine::World& w, engine::Scene&) { w.CreateEntity("Main"); });
}

} // namespace content
