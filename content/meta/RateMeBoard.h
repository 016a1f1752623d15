#pragma once

#include "engine/core/World.h"

namespace Tarvik {
class BoardAnim;
}

namespace content::RateMeBoard {

// The rate-me popup with its two buttons ("YesButton", "NoButton") and its controller.
Tarvik::BoardAnim& Build(engine::World& world, engine::Transform& canvas);

} // namespace content::RateMeBoard
