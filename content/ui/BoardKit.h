#pragma once

#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "game/ui/GuiRectAnim.h"

#include <string>

namespace engine {
class Button;
class RectTransform;
class Text;
} // namespace engine

namespace Tarvik {
class BoardAnim;
}

// Pieces every board builder shares: a board root, its sliding panels and dimmers, buttons.
namespace content::BoardKit {

// Boards move briskly: a slide or fade is over within a third of a second.
constexpr float boardSpeed = 3.0f;

Tarvik::BoardAnim& NewBoard(engine::World& world, engine::Transform& canvas, const std::string& name, bool popup);
// A panel that slides with its board. A control (a button's panel) can also be slid away on its
// own, as the board's controls are during a lottery or a claim.
Tarvik::GuiRectAnim& Panel(Tarvik::BoardAnim& board, engine::RectTransform& rect,
                           Tarvik::GuiRectAnim::AnimDirection from, bool control = false);
// An element a controller slides on its own: hidden from the start, switched off while hidden.
Tarvik::GuiRectAnim& Loose(engine::RectTransform& rect, Tarvik::GuiRectAnim::AnimDirection from);
void Dimmer(engine::World& world, Tarvik::BoardAnim& board, const engine::Color& color);
// A rounded-looking card: a panel colour with a slightly darker rim.
engine::RectTransform& Card(engine::World& world, const std::string& name, engine::Transform& parent,
                            const engine::Vector2& size, const engine::Vector2& at, const engine::Color& color);
// Makes the rectangle a button: a coloured, rounded face with a shadow, and no label.
engine::Button& ButtonFace(engine::RectTransform& rect, const engine::Color& color);
// A coloured button with a centred label; its label is returned through `label` when asked.
engine::Button& TextButton(engine::World& world, engine::RectTransform& rect, const std::string& text, int fontSize,
                           const engine::Color& color, engine::Text** label = nullptr);
// A coloured button of its own rectangle under parent, its caption filling it.
engine::Button& CaptionButton(engine::World& world, const std::string& name, engine::Transform& parent,
                              const engine::Vector2& size, const engine::Vector2& at, const engine::Color& color,
                              const std::string& caption, int fontSize);
// Keeps the element at a fixed distance from the top (+1) or bottom (-1) edge of its parent.
void AnchorEdge(engine::RectTransform& rect, int edge, float offset);
// Keeps an element left or right of the middle at its distance from that side of the screen
// (as laid out on the 1080-wide reference): a wide screen spreads the menu's corners out instead of
// leaving them in a column in the middle. Its vertical anchoring stays.
void KeepToSide(engine::RectTransform& rect);

} // namespace content::BoardKit
