#pragma once

#include "engine/math/MathTypes.h"
#include "engine/ui/Image.h"

#include <string>

namespace engine {
class RectTransform;
class Text;
class Transform;
class World;
} // namespace engine

// The UI's look, drawn by the renderer's UI shader: rounded panels and buttons with a soft shadow,
// icons, and outlined text for what stands over the sky. No image files.
namespace content::UiLook {

// A button: corners rounded to at most half its height, a shadow it sinks onto while held.
void Button(engine::Image& image);
// A panel or card: rounded corners and a shadow.
void Panel(engine::Image& image, float radius = 40.0f);
// A surface on a panel: rounded corners only.
void Face(engine::Image& image, float radius);
// A dark outline around the glyphs.
void Outline(engine::Text& text);
// An icon of its own rectangle under parent, drawn in color; it lets touches through.
engine::Image& Icon(engine::World& world, const std::string& name, engine::Transform& parent, engine::ImageIcon icon,
                    float size, const engine::Vector2& at, const engine::Color& color);

} // namespace content::UiLook
