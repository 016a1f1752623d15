#pragma once

#include "engine/core/World.h"

namespace Tarvik {
class BoardAnim;
}

namespace content::ScoringUi {

constexpr const char* nearMissCaptionPath = "Prefabs/NearMissCaption";

// The scoring parts of the screens: the coin total on the main menu and the gameplay board, the
// near-miss caption, the hidden combo indicator, the points display and the bonus banner, with
// the managers that run them.
void Build(engine::World& world, Tarvik::BoardAnim& mainMenu, Tarvik::BoardAnim& gameplay);

void Register(engine::World& world);

} // namespace content::ScoringUi
