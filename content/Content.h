#pragma once

namespace engine {
class World;
}

namespace content {

// Registers every scene and template builder of the game with the world.
void RegisterContent(engine::World& world);

// The scene built at start-up.
inline constexpr const char* mainSceneName = "main";

} // namespace content
