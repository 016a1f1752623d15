#pragma once

#include "engine/core/World.h"

namespace content::CoinTemplate {

constexpr const char* path = "Prefabs/Coin";

// One pooled coin: a "Coin" root (coin, trigger sphere) → "Model" (the spinning one-coin and
// ten-coin, each with its white flash copy) and "Caption" (the "+N" 3D text).
engine::Entity& Build(engine::World& world, engine::Transform* parent);

void Register(engine::World& world);

} // namespace content::CoinTemplate
