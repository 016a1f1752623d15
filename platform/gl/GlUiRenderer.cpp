/*
 * Draws the UI by walking the collected graphics in order and turning images and texts into quads
 * and triangles in one shared batch, with models handed to a callback in between. Positions are
 * screen pixels with y up, so sizes given in canvas units are multiplied by the canvas scale
 * first. An image passes through a fixed chain: corners, texture coordinates, shape, shadow, press
 * offset, margin, then a quad or a radial fan. A text is fitted to its box through a cache, then
 * laid out from the atlas of the fitted size, after its outline if it has one.
 */
#include "platform/gl/GlUiRenderer.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/UiMesh.h"
#include "platform/gl/GlBlendState.h"
#include "platform/gl/GlGlyphAtlasCache.h"
#include "platform/gl/GlQuadBatch.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/SdlTtfFont.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A point of the (possibly rotated) rectangle at fractions u, v from its bottom left.
engine::Vector3 At(const std::array<engine::Vector3, 4>& c, float u, float v) {
    // The corners run bottom left, top left, top right, bottom right. For a rectangle from (10,
    // 20) to (110, 70), u = 0.5 and v = 1 give (60, 70).
    engine::Vector3 bottom = glm::mix(c[0], c[3], u), top = glm::mix(c[1], c[2], u);
    engine::Vector3 point = glm::mix(bottom, top, v);
    point.z = 0.0f;
    return point;
}

using Shape = GlQuadBatch::Shape;
using Kind = GlQuadBatch::ShapeKind;

// A held button sinks onto its shadow by this many canvas units.
constexpr float pressDepth = 5.0f;
constexpr float shadowDrop = 9.0f;
constexpr float shadowBlur = 20.0f;
constexpr float iconRim = 3.0f;

// The button has to sit on the image's own entity. One without a target graphic counts for this
// image too, whereas ColorOf tints just the graphic named as the target.
bool HeldDown(const engine::Image& image) {
    const auto* button = image.entity().GetComponent<engine::Button>();
    return button && button->enabled() && button->interactable && button->isPressed() &&
           (!button->targetGraphic.Get() || button->targetGraphic.Get() == &image);
}

} // namespace

engine::Color GlUiRenderer::ColorOf(const engine::Graphic& graphic) {
    engine::Color color = graphic.color;
    if (const auto* button = graphic.entity().GetComponent<engine::Button>();
        button && button->enabled() && button->targetGraphic == &graphic)
        color *= button->tint();
    return color;
}

void GlUiRenderer::Draw(const engine::World& world, int screenWidth, int screenHeight) {
    engine::UiDrawOrder::Collect(allCanvases.In(world), canvasScratch, graphics);
    // With nothing to draw the GL state is left as it was.
    if (graphics.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    GlBlendState::AlphaBlended().Apply();
    const engine::Matrix4 pixels = glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight));
    batch.Begin(pixels, true);
    for (const engine::Graphic* graphic : graphics) {
        // The drawing methods below use the rectTransform without checking it, so this test has to
        // come first.
        if (!graphic->rectTransform()) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) DrawImage(*image, ColorOf(*image));
        else if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) DrawText(*text, ColorOf(*text));
        else if (const auto* model = dynamic_cast<const engine::UiMesh*>(graphic); model && drawModel) {
            // The batch is closed first so the model keeps its place in the draw order. The
            // callback may change GL state, so what the quads need is set again before the batch
            // reopens.
            batch.End();
            drawModel(*model);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            GlBlendState::AlphaBlended().Apply();
            batch.Begin(pixels, true);
        }
    }
    batch.End();
}

void GlUiRenderer::DrawImage(const engine::Image& image, const engine::Color& color) {
    Corners corners;
    image.rectTransform()->GetWorldCorners(corners);
    engine::Vector2 uvMin(0.0f), uvMax(1.0f);
    const engine::Sprite& sprite = image.sprite;
    // The sprite's rectangle is in texels: x from 32 to 64 in a texture 128 wide becomes u from
    // 0.25 to 0.5. A rectangle without width shows the whole texture.
    if (sprite.texture && sprite.texture->width > 0 && sprite.texture->height > 0 && sprite.rect.width > 0.0f) {
        engine::Vector2 size(static_cast<float>(sprite.texture->width), static_cast<float>(sprite.texture->height));
        uvMin = sprite.rect.min() / size;
        uvMax = sprite.rect.max() / size;
    }
    float fill = image.type == engine::ImageType::filled ? image.fillAmount() : 1.0f;
    if (fill <= 0.0f) return;
    Shape shape;
    // An image with a texture is never shaped; its corner radius, icon and shadow are ignored.
    const bool shaped = !sprite.texture && (image.cornerRadius > 0.0f || image.icon != engine::ImageIcon::none);
    if (shaped) shape = ShapeFor(image, corners);
    // The shadow goes into the batch first to lie underneath, and it takes the corners before they
    // sink or grow, since it applies its own drop and margin.
    if (shaped && image.shadow && color.a > 0.0f) DrawShadow(image, corners, shape, color.a);
    if (shaped && HeldDown(image)) {
        const float drop = pressDepth * ScaleOf(image);
        for (engine::Vector3& corner : corners) corner.y -= drop;
    }
    // For an icon this is the rim width, for a rounded rectangle 0. The quad gets room for the rim
    // while the half size in the shape stays that of the rectangle itself.
    if (shape.size.w > 0.0f) Grow(corners, shape.size.w);
    // Set after the shadow, which switches the batch to the white texture. An image without a
    // texture gets white as well, so its colour shows unchanged.
    batch.SetTexture(textures.Get(sprite.texture));
    // A full radial image needs no fan and is drawn as the plain quad below.
    if (image.type == engine::ImageType::filled && image.fillMethod == engine::FillMethod::radial360 && fill < 1.0f)
        return DrawRadial(image, corners, color, uvMin, uvMax, shape);
    engine::Vector2 low(0.0f), high(1.0f);
    // With a fill of 0.25, origin 1 covers 0.75 to 1 and other origins cover 0 to 0.25.
    bool fromFar = image.fillOrigin == 1;
    if (image.type == engine::ImageType::filled && image.fillMethod == engine::FillMethod::horizontal) {
        low.x = fromFar ? 1.0f - fill : 0.0f;
        high.x = fromFar ? 1.0f : fill;
    } else if (image.type == engine::ImageType::filled && image.fillMethod == engine::FillMethod::vertical) {
        low.y = fromFar ? 1.0f - fill : 0.0f;
        high.y = fromFar ? 1.0f : fill;
    }
    // Position and texture coordinates are cut at the same fractions, so a partial fill reveals
    // part of the picture instead of squeezing it.
    auto vertex = [&](float u, float v) {
        return GlQuadBatch::Vertex{At(corners, u, v), color, glm::mix(uvMin, uvMax, engine::Vector2(u, v)), shape};
    };
    batch.AddQuad(vertex(low.x, low.y), vertex(low.x, high.y), vertex(high.x, high.y), vertex(high.x, low.y));
}

float GlUiRenderer::ScaleOf(const engine::Graphic& graphic) {
    const engine::Canvas* canvas = graphic.rectTransform()->canvas();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

// The rectangle's half size in pixels, from its (possibly turned or scaled) corners.
GlQuadBatch::Shape GlUiRenderer::ShapeFor(const engine::Image& image, const Corners& corners) {
    const float halfWidth = 0.5f * glm::length(engine::Vector2(corners[3] - corners[0]));
    const float halfHeight = 0.5f * glm::length(engine::Vector2(corners[1] - corners[0]));
    const float scale = ScaleOf(image);
    Shape shape;
    if (image.icon != engine::ImageIcon::none) {
        shape.size = {halfWidth, halfHeight, 1.0f, iconRim * scale};
        // The icon's number is added to the first icon kind, so one float tells the shader both
        // that it is an icon and which.
        shape.kind = static_cast<float>(static_cast<int>(Kind::icon) + static_cast<int>(image.icon));
    } else {
        // The radius can't exceed half the shorter side: 200 by 40 pixels with a radius of 30 gets
        // 20.
        shape.size = {halfWidth, halfHeight, std::min(image.cornerRadius * scale, std::min(halfWidth, halfHeight)), 0.0f};
        shape.kind = static_cast<float>(Kind::rounded);
    }
    return shape;
}

// Moves the corners outwards along the rectangle's own sides by margin pixels.
void GlUiRenderer::Grow(Corners& corners, float margin) {
    // Both sides are taken before a corner moves. A side of zero length has no direction and can't
    // be normalized, so the screen axis stands in for it.
    const engine::Vector3 across = corners[3] - corners[0], up = corners[1] - corners[0];
    const engine::Vector3 x = glm::length(across) > 0.0f ? glm::normalize(across) * margin : engine::Vector3(margin, 0, 0);
    const engine::Vector3 y = glm::length(up) > 0.0f ? glm::normalize(up) * margin : engine::Vector3(0, margin, 0);
    corners[0] += -x - y;
    corners[1] += -x + y;
    corners[2] += x + y;
    corners[3] += x - y;
}

void GlUiRenderer::DrawShadow(const engine::Image& image, const Corners& face, const Shape& faceShape, float alpha) {
    const float scale = ScaleOf(image);
    const bool held = HeldDown(image);
    Corners corners = face;
    // At scale 1 the drop is 9 pixels, or 9 * 0.35 = 3.15 while held; the blur goes from 20 to 12.
    const float drop = (held ? shadowDrop * 0.35f : shadowDrop) * scale;
    for (engine::Vector3& corner : corners) corner.y -= drop;
    Shape shape = faceShape;
    if (image.icon != engine::ImageIcon::none) shape.size.z = std::min(shape.size.x, shape.size.y); // round
    // The blur width replaces the icon rim that ShapeFor may have stored here, and the quad grows
    // by the same amount so the soft edge isn't cut off.
    shape.size.w = (held ? shadowBlur * 0.6f : shadowBlur) * scale;
    shape.kind = static_cast<float>(Kind::shadow);
    Grow(corners, shape.size.w);
    const engine::Color shade(0.0f, 0.0f, 0.05f, 0.32f * alpha);
    batch.SetTexture(textures.Get(nullptr));
    auto vertex = [&](float u, float v) { return GlQuadBatch::Vertex{At(corners, u, v), shade, {u, v}, shape}; };
    batch.AddQuad(vertex(0, 0), vertex(0, 1), vertex(1, 1), vertex(1, 0));
}

void GlUiRenderer::DrawRadial(const engine::Image& image, const Corners& corners, const engine::Color& color,
                              const engine::Vector2& uvMin, const engine::Vector2& uvMax, const Shape& shape) {
    // Angles clockwise from straight up; origins bottom, right, top, left.
    static constexpr float starts[4] = {180.0f, 90.0f, 0.0f, 270.0f};
    // An origin outside 0 to 3 is clamped to the nearest one.
    const float start = starts[std::clamp(image.fillOrigin, 0, 3)];
    const float direction = image.fillClockwise ? 1.0f : -1.0f;
    const float sweep = 360.0f * image.fillAmount();
    const float step = 360.0f / radialSegments;
    auto vertex = [&](engine::Vector2 at) {
        return GlQuadBatch::Vertex{At(corners, at.x, at.y), color, glm::mix(uvMin, uvMax, at), shape};
    };
    // On the rectangle's edge in the direction of angle, as fractions of its size.
    auto edge = [&](float angle) {
        float radians = glm::radians(start + direction * angle);
        engine::Vector2 d(std::sin(radians), std::cos(radians));
        // Dividing by the larger component pushes the direction out to the border: 45 degrees
        // gives (1, 1), the top right corner. Angles are measured in fractions of the size, so the
        // corners stay at 45 degrees in a rectangle that isn't square.
        return engine::Vector2(0.5f) + 0.5f * d / std::max(std::abs(d.x), std::abs(d.y));
    };
    const GlQuadBatch::Vertex centre = vertex(engine::Vector2(0.5f));
    // A step is 360 / 64 = 5.625 degrees, so a quarter fill makes 16 triangles. The last one is
    // cut at the sweep, which lets the fill grow smoothly between steps.
    for (float angle = 0.0f; angle < sweep; angle += step)
        batch.AddTriangle(centre, vertex(edge(angle)), vertex(edge(std::min(angle + step, sweep))));
}

void GlUiRenderer::DrawText(const engine::Text& text, const engine::Color& color) {
    if (text.text.empty()) return;
    const engine::Canvas* canvas = text.rectTransform()->canvas();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Glyphs are made at their final pixel size, 18 at scale 1.5 being 27, so the block's own
    // scale stays 1.
    const int ownSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
    const engine::Rect box = text.rectTransform()->ScreenRect();
    // The block views the text inside this cached fit, so Fitted must not be called again before
    // the last Emit.
    const engine::TextFit& fit = Fitted(text, ownSize, box);
    GlGlyphAtlas* atlas = atlases.Get(fit.size, text.fontStyle);
    if (!atlas) return;
    GlTextLayout::Block block;
    block.text = fit.text;
    block.box = box;
    block.anchor = text.alignment;
    block.alignment = GlTextLayout::AlignmentOf(text.alignment);
    block.lineSpacing = text.lineSpacing;
    if (text.outline.a > 0.0f && color.a > 0.0f) {
        // Eight copies around the text in the outline's colour, then the text over them.
        const float width = text.outlineWidth * scale;
        block.color = text.outline;
        // The outline fades along with the text: 0.8 on a text at 0.5 gives 0.4.
        block.color.a *= color.a;
        // The diagonal steps use 0.7 so that they lie about as far out as the straight ones.
        static constexpr float around[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const auto& step : around) {
            // Starting from the original box keeps the offsets from adding up.
            block.box = box;
            block.box.x += step[0] * width;
            block.box.y += step[1] * width;
            layout.Emit(*atlas, block, engine::Matrix4(1.0f), batch);
        }
        block.box = box;
    }
    block.color = color;
    layout.Emit(*atlas, block, engine::Matrix4(1.0f), batch);
}

// Entries are found by the component's address and trusted only if the inputs stored with them
// still match, so another text at a reused address is fitted afresh. The returned reference can be
// lost when a later call clears the cache.
const engine::TextFit& GlUiRenderer::Fitted(const engine::Text& text, int pixelSize, const engine::Rect& box) {
    // Texts come and go with the boards and pools; a full cache starts again.
    if (fits.size() > 4096 && !fits.contains(&text)) fits.clear();
    FitFor& entry = fits[&text];
    const int style = static_cast<int>(text.fontStyle);
    // A size of 0 marks an entry that holds no fit yet.
    if (entry.fit.size != 0 && entry.pixelSize == pixelSize && entry.fontStyle == style && entry.width == box.width &&
        entry.height == box.height && entry.lineSpacing == text.lineSpacing && entry.text == text.text)
        return entry.fit;
    // A box without width gives nothing to fit into, so the text keeps its wording and size.
    entry = FitFor{text.text, pixelSize, style, box.width, box.height, text.lineSpacing,
                   box.width > 0.0f ? engine::TextFit::Fit(atlases.glyphFont(), text.text, pixelSize, text.fontStyle,
                                                           box.width, box.height, text.lineSpacing)
                                    : engine::TextFit{text.text, pixelSize}};
    return entry.fit;
}

} // namespace platform
