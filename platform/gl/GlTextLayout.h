#pragma once

#include "engine/math/MathTypes.h"
#include "engine/render/Rect.h"
#include "engine/render/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GlGlyphAtlas;
class GlQuadBatch;

// Lays out lines of text ('\n' breaks them, no wrapping) as glyph quads, with the same advances
// Font::MeasureWidth sums, so what game logic measures is what is drawn.
class GlTextLayout {
public:
    struct Block {
        std::string_view text;
        // Where the block goes, in target units (a zero-size box is a point).
        engine::Rect box;
        // Which point of the block meets the same point of the box.
        engine::TextAnchor anchor = engine::TextAnchor::middleCenter;
        engine::TextAlignment alignment = engine::TextAlignment::center;
        float lineSpacing = 1.0f;
        // Target units per atlas pixel.
        float scale = 1.0f;
        engine::Color color{1.0f};
    };

    // Adds the glyphs, mapped by toTarget, to batch (its texture set to the atlas).
    void Emit(GlGlyphAtlas& atlas, const Block& block, const engine::Matrix4& toTarget, GlQuadBatch& batch);

    static engine::TextAlignment AlignmentOf(engine::TextAnchor anchor);

private:
    std::u32string characters;
    std::vector<float> lineWidths;
};

} // namespace platform
