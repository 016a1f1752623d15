#pragma once

#include "engine/core/World.h"

namespace content::CarTemplate {

constexpr const char* path = "Prefabs/Car";

// One pooled car: a "Car" root (car, capsule, kinematic body) → "CarParent" → "Body" turned a quarter
// to the left, holding one child per shop car (only the first shown), and the inactive "DisabledBodies".
engine::Entity& Build(engine::World& world, engine::Transform* parent);

void Register(engine::World& world);

} // namespace content::CarTemplate
