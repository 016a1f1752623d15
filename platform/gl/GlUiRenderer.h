#pragma once

#include "engine/core/ComponentsOfType.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/TextFit.h"
#include "platform/gl/GlQuadBatch.h"
#include "platform/gl/GlTextLayout.h"

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Canvas;
class Graphic;
class Image;
class Text;
class UiMesh;
class World;
} // namespace engine

namespace platform {

class GlGlyphAtlasCache;
class GlTextureCache;

// The UI over the scene: every graphic in UiDrawOrder, in screen pixels from its RectTransform.
// Images are tinted quads (or their filled part: horizontal, vertical, radial360); a plain image can
// be shaped by the quad shader (rounded corners, a soft shadow that shrinks under a held button, an
// icon). Texts are laid out in their rectangle with glyphs rendered at the canvas's pixel size, with
// an outline when the text asks for one; a text wider than its rectangle wraps at its spaces or shrinks
// until it fits (engine::TextFit).
class GlUiRenderer {
public:
    GlUiRenderer(GlQuadBatch& batch, GlTextureCache& textures, GlGlyphAtlasCache& atlases)
        : batch(batch), textures(textures), atlases(atlases) {}

    void Draw(const engine::World& world, int screenWidth, int screenHeight);

    // Draws a 3D model into its rectangle; the quad batch is closed around the call and opened
    // again after it. Without one, models are left out.
    std::function<void(const engine::UiMesh&)> drawModel;

    // The segments of a full radial sweep; a multiple of 8 so the rectangle's corners are points.
    static constexpr int radialSegments = 64;

private:
    using Corners = std::array<engine::Vector3, 4>;

    void DrawImage(const engine::Image& image, const engine::Color& color);
    void DrawRadial(const engine::Image& image, const Corners& corners, const engine::Color& color,
                    const engine::Vector2& uvMin, const engine::Vector2& uvMax, const GlQuadBatch::Shape& shape);
    void DrawShadow(const engine::Image& image, const Corners& face, const GlQuadBatch::Shape& faceShape, float alpha);
    static GlQuadBatch::Shape ShapeFor(const engine::Image& image, const Corners& corners);
    static void Grow(Corners& corners, float margin);
    static float ScaleOf(const engine::Graphic& graphic);
    void DrawText(const engine::Text& text, const engine::Color& color);
    // The text as it fits its box at pixelSize, worked out again only when the text, size or box change.
    const engine::TextFit& Fitted(const engine::Text& text, int pixelSize, const engine::Rect& box);
    static engine::Color ColorOf(const engine::Graphic& graphic);

    GlQuadBatch& batch;
    GlTextureCache& textures;
    GlGlyphAtlasCache& atlases;
    GlTextLayout layout;
    engine::ComponentsOfType<engine::Canvas> allCanvases; // searched again only when the world changed
    std::vector<engine::Canvas*> canvasScratch;
    std::vector<engine::Graphic*> graphics;
    // One fit per text component, with what it was worked out from: a frame only compares them.
    struct FitFor {
        std::string text;
        int pixelSize = 0;
        int fontStyle = 0;
        float width = 0.0f, height = 0.0f, lineSpacing = 0.0f;
        engine::TextFit fit;
    };
    std::unordered_map<const engine::Text*, FitFor> fits;
};

} // namespace platform
