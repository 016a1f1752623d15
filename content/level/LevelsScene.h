#pragma once

#include "engine/core/World.h"

namespace content::LevelsScene {

constexpr const char* name = "Levels";

// The level scene: the layout generator, which builds the four platforms as it wakes.
void Build(engine::World& world, engine::Scene& scene);

} // namespace content::LevelsScene
