/*
 * Creates named UI entities with a RectTransform and adds images or text to them; Stretch builds
 * on Rect and then replaces its anchoring.
 */
#include "content/ui/UiKit.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::UiKit {

engine::RectTransform& Rect(engine::World& world, const std::string& name, engine::Transform& parent,
                            const engine::Vector2& size, const engine::Vector2& position) {
    engine::Entity& entity = world.CreateEntity(name, &parent);
    auto& rect = entity.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::RectTransform& Stretch(engine::World& world, const std::string& name, engine::Transform& parent) {
    engine::RectTransform& rect = Rect(world, name, parent, engine::Vector2{0.0f});
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors on the parent's corners, size is relative to the parent, so zero means
    // exactly as large.
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

engine::Image& AddImage(engine::RectTransform& rect, const engine::Color& color) {
    auto& image = rect.entity().AddComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::Text& AddText(engine::RectTransform& rect, const std::string& text, int fontSize,
                      const engine::Color& color) {
    auto& label = rect.entity().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    // Text lets pointer hits through, so a label does not block the button beneath it.
    label.raycastTarget = false;
    return label;
}

// Channels run 0..255 but alpha is already 0..1. Nothing is clamped: 255, 200, 40 gives about 1,
// 0.78, 0.16.
engine::Color Rgba(int r, int g, int b, float alpha) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, alpha};
}

} // namespace content::UiKit
