#pragma once

#include "engine/core/World.h"
#include "engine/math/MathTypes.h"

namespace engine {
class RectTransform;
}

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

// A coin icon and the player's total beside it, near the top of a board; position is in the
// reference layout (1080 x 1920, origin at the centre) and keeps its distance from the top edge.
engine::RectTransform& CoinTotal(engine::World& world, Tarvik::BoardAnim& board, const engine::Vector2& position);

} // namespace content::ScoringUi
