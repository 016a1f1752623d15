#pragma once

#include "engine/core/World.h"

namespace Tarvik {
class Szlaban;
}

namespace content::BarrierBuilder {

// The crossing barrier at the road's entry: its watch covers the road where it crosses all
// three rails; the post with the arm and the two lights stands at the roadside before the
// outer rail.
Tarvik::Szlaban& Build(engine::World& world, engine::Transform& platform);

} // namespace content::BarrierBuilder
