#pragma once

#include "engine/core/World.h"

namespace content::MainScene {

constexpr const char* name = "main";

// The main scene: camera, the game's managers and the UI canvas with its boards. It lives
// as long as the game; the level scene is loaded on top of it.
void Build(engine::World& world, engine::Scene& scene);

} // namespace content::MainScene
