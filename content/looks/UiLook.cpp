/*
 * Sets style fields on images and text the caller has already built; only Icon creates an element,
 * through UiKit, and no state is kept between calls.
 */
#include "content/looks/UiLook.h"

#include "content/ui/UiKit.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace content::UiLook {

void Button(engine::Image& image) {
    const engine::RectTransform* rect = image.rectTransform();
    // The size is read once, so a later resize keeps the old radius; with no rectangle, 80 gives a
    // radius of 40.
    const float height = rect ? std::min(rect->sizeDelta().x, rect->sizeDelta().y) : 80.0f;
    // A 300 by 64 button gets 32, fully round ends; 300 by 120 stops at 44, not 60.
    image.cornerRadius = std::min(height * 0.5f, 44.0f);
    image.shadow = true;
}

void Panel(engine::Image& image, float radius) {
    image.cornerRadius = radius;
    image.shadow = true;
}

void Face(engine::Image& image, float radius) { image.cornerRadius = radius; }

void Outline(engine::Text& text) {
    text.outline = {0.04f, 0.05f, 0.12f, 0.85f};
    text.outlineWidth = 4.0f;
}

engine::Image& Icon(engine::World& world, const std::string& name, engine::Transform& parent, engine::ImageIcon icon,
                    float size, const engine::Vector2& at, const engine::Color& color) {
    engine::Image& image = UiKit::AddImage(UiKit::Rect(world, name, parent, {size, size}, at), color);
    image.icon = icon;
    image.raycastTarget = false;
    return image;
}

} // namespace content::UiLook
