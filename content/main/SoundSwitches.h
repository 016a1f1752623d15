#pragma once

#include "engine/core/World.h"

namespace Tarvik {
class BoardAnim;
class FallingBallSfxManager;
} // namespace Tarvik

namespace content::SoundSwitches {

// The sound and vibration switches of the main menu, top left (in the top fifth of the screen,
// where a touch does not start the run), each with its on and off indicator.
void Build(engine::World& world, Tarvik::BoardAnim& mainMenu, Tarvik::FallingBallSfxManager& sfx);

} // namespace content::SoundSwitches
