#pragma once

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"

// Soft dark discs laid flat under moving things: one shared unit mesh and material, so every
// shadow of a frame goes into one instanced draw.
namespace content::BlobShadow {

// A shadow of the given size (x across, z along) centred at the local point, on the parent's floor.
engine::Entity& Add(engine::World& world, engine::Transform& parent, const engine::Vector2& size,
                    const engine::Vector3& centre);

} // namespace content::BlobShadow
