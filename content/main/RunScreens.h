#pragma once

#include "engine/core/World.h"

namespace Tarvik {
class BoardAnim;
}

// The boards at the two ends of a run, with the controllers that fill them.
namespace content::RunScreens {

// The popup after a crash: progress, the countdown offer to continue for a video, the way out.
Tarvik::BoardAnim& BuildContinuePopup(engine::World& world, engine::Transform& canvas);
// The sum-up after a win: the figures, the count-up, the double-coins offer, the next-level button.
Tarvik::BoardAnim& BuildResultScreen(engine::World& world, engine::Transform& canvas);

} // namespace content::RunScreens
