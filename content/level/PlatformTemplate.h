#pragma once

#include "engine/core/World.h"

namespace content::PlatformTemplate {

constexpr const char* path = "Prefabs/ScenePrefab";

// One link of a level: a ScenePrefab root whose Platform has the roads, the ground pieces
// with their rails, a train per rail, the lot, the barrier, the car points and triggers.
engine::Entity& Build(engine::World& world, engine::Transform* parent);

void Register(engine::World& world);

} // namespace content::PlatformTemplate
