#pragma once

#include "engine/core/World.h"

namespace Tarvik {
class BoardManager;
class LevelManager;
} // namespace Tarvik

namespace content::BoardsBuilder {

// The nine screen boards under the canvas, handed to the board manager in board order;
// the gameplay board's level label, progress bar and chunk indicators go to the level manager.
void Build(engine::World& world, engine::Transform& canvas, Tarvik::BoardManager& boards,
           Tarvik::LevelManager& levels);

} // namespace content::BoardsBuilder
