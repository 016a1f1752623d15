#pragma once

#include "engine/core/World.h"
#include "engine/math/MathTypes.h"

namespace Tarvik {
class BoardAnim;
class ShopManager;
} // namespace Tarvik

namespace content::ShopBoard {

// The shop board with its slider of car pages, and the shop manager that drives it.
Tarvik::BoardAnim& Build(engine::World& world, engine::Transform& canvas);

// A "ShopButton" on another board that opens the shop and shows the unlocked count.
void AddShopButton(engine::World& world, Tarvik::BoardAnim& board, const engine::Vector2& at);

// The main menu's "GetCoinsAdButton": coins for a rewarded video, shown only while the host has one.
void AddCoinsAdButton(engine::World& world, Tarvik::BoardAnim& board, const engine::Vector2& at);

} // namespace content::ShopBoard
