#pragma once

#include "engine/core/World.h"

namespace Tarvik {
class Parking;
}

namespace content::ParkingBuilder {

// The lot at the platform's centre: the ground circle, the margin line, and the 32 place
// markers in two sides of two columns (the shape the lot reads its places from).
Tarvik::Parking& Build(engine::World& world, engine::Transform& platform);

} // namespace content::ParkingBuilder
