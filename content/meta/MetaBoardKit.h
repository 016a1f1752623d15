#pragma once

#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "game/ui/GuiRectAnim.h"

#include <string>

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace Tarvik {
class BoardAnim;
}

// Building blocks of the shop, daily-bonus and rate-me boards.
namespace content::MetaBoardKit {

// Slides and fades are over within a third of a second, as on the other boards.
inline constexpr float boardSpeed = 3.0f;

Tarvik::BoardAnim& NewBoard(engine::World& world, engine::Transform& canvas, const std::string& name, bool popup);
void Dimmer(engine::World& world, Tarvik::BoardAnim& board, const engine::Color& color);
// A sliding part of the board; a control can be slid away on its own (during a lottery or a claim).
Tarvik::GuiRectAnim& Slide(Tarvik::BoardAnim& board, engine::RectTransform& rect, Tarvik::GuiRectAnim::AnimDirection from,
                           bool control);
// A coloured button with a centred caption.
engine::Button& LabelButton(engine::World& world, const std::string& name, engine::Transform& parent,
                            const engine::Vector2& size, const engine::Vector2& at, const engine::Color& color,
                            const std::string& caption, int fontSize);

} // namespace content::MetaBoardKit
