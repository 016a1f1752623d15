#pragma once

#include "engine/core/World.h"

namespace Tarvik {
class BoardAnim;
}

namespace content::DailyBonusBoard {

// The daily-bonus popup: one tile per reward day with its tick and highlight, the claim button
// "GetButton", and the daily bonus manager filled from the tuning.
Tarvik::BoardAnim& Build(engine::World& world, engine::Transform& canvas);

} // namespace content::DailyBonusBoard
