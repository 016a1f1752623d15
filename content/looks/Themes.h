#pragma once

#include "game/presentation/FallingBallColorManager.h"

#include <vector>

// The sky themes, one per level in turn.
namespace content::Themes {

std::vector<Tarvik::FallingBallColorManager::ColorSettings> Make();

} // namespace content::Themes
