#pragma once

#include "engine/core/World.h"
#include "engine/math/MathTypes.h"

#include <string>

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

// Helpers for the UI builders: rectangles in canvas units (1080 x 1920 reference),
// anchored at the parent's centre unless told otherwise.
namespace content::UiKit {

engine::RectTransform& Rect(engine::World& world, const std::string& name, engine::Transform& parent,
                            const engine::Vector2& size, const engine::Vector2& position = engine::Vector2{0.0f});
// A rectangle that fills its parent.
engine::RectTransform& Stretch(engine::World& world, const std::string& name, engine::Transform& parent);

engine::Image& AddImage(engine::RectTransform& rect, const engine::Color& color);
engine::Text& AddText(engine::RectTransform& rect, const std::string& text, int fontSize, const engine::Color& color);

engine::Color Rgba(int r, int g, int b, float alpha = 1.0f);

} // namespace content::UiKit
