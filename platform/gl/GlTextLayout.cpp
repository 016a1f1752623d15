/*
 * Places lines of text against a box and turns them into textured quads. Emit walks the decoded
 * characters twice: the first pass sums the line widths, which give the block's size and position,
 * and the second moves a pen along each line and adds a quad per visible glyph. Both passes look
 * glyphs up in the same atlas and skip missing ones alike, so measured and drawn widths agree. The
 * characters and widths live in members that each call overwrites, so nothing carries over between
 * calls.
 */
#include "platform/gl/GlTextLayout.h"

#include "engine/render/Utf8.h"
#include "platform/gl/GlGlyphAtlas.h"
#include "platform/gl/GlQuadBatch.h"

#include <algorithm>

namespace platform {

namespace {

// Left, centre, right as 0, 0.5, 1.
float Column(engine::TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
// Upper, middle, lower as 1, 0.5, 0 (from the bottom).
float Row(engine::TextAnchor anchor) { return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

float Fraction(engine::TextAlignment alignment) {
    switch (alignment) {
    case engine::TextAlignment::left: return 0.0f;
    case engine::TextAlignment::right: return 1.0f;
    case engine::TextAlignment::center: break;
    }
    return 0.5f;
}

} // namespace

engine::TextAlignment GlTextLayout::AlignmentOf(engine::TextAnchor anchor) {
    int column = static_cast<int>(anchor) % 3;
    return column == 0 ? engine::TextAlignment::left
                       : column == 1 ? engine::TextAlignment::center : engine::TextAlignment::right;
}

void GlTextLayout::Emit(GlGlyphAtlas& atlas, const Block& block, const engine::Matrix4& toTarget,
                        GlQuadBatch& batch) {
    engine::Utf8::Decode(block.text, characters);
    // Starting with one line keeps the list non-empty for empty text, which max_element and
    // lineWidths[0] below rely on.
    lineWidths.assign(1, 0.0f);
    for (char32_t c : characters) {
        if (c == U'\n') lineWidths.push_back(0.0f);
        else if (const auto* glyph = atlas.Find(c)) lineWidths.back() += glyph->advance * block.scale;
    }
    const float lineHeight = atlas.lineSkip() * block.lineSpacing * block.scale;
    const float blockWidth = *std::max_element(lineWidths.begin(), lineWidths.end());
    const float blockHeight = lineHeight * static_cast<float>(lineWidths.size());
    const float left = block.box.x + (block.box.width - blockWidth) * Column(block.anchor);
    // y grows upwards, so this is the block's upper edge: with a box from 0 to 100 and a block 40
    // high, upper gives 60 + 40 = 100 and lower 0 + 40 = 40.
    const float top = block.box.y + (block.box.height - blockHeight) * Row(block.anchor) + blockHeight;
    batch.SetTexture(atlas.texture());
    size_t line = 0;
    float penX = left + (blockWidth - lineWidths[0]) * Fraction(block.alignment);
    for (char32_t c : characters) {
        if (c == U'\n') {
            ++line;
            penX = left + (blockWidth - lineWidths[line]) * Fraction(block.alignment);
            continue;
        }
        const GlGlyphAtlas::Glyph* glyph = atlas.Find(c);
        if (!glyph) continue;
        if (glyph->hasPixels) {
            float lineTop = top - lineHeight * static_cast<float>(line);
            float x0 = penX, x1 = penX + glyph->width * block.scale;
            float y1 = lineTop, y0 = lineTop - glyph->height * block.scale;
            auto corner = [&](float x, float y, float u, float v) {
                return GlQuadBatch::Vertex{engine::Vector3(toTarget * engine::Vector4(x, y, 0.0f, 1.0f)),
                                           block.color, {u, v}};
            };
            const engine::Rect& uv = glyph->uv;
            // The smaller v goes to the upper corners, since the atlas rectangle counts v
            // downwards from the glyph's top.
            batch.AddQuad(corner(x0, y0, uv.x, uv.y + uv.height), corner(x0, y1, uv.x, uv.y),
                          corner(x1, y1, uv.x + uv.width, uv.y), corner(x1, y0, uv.x + uv.width, uv.y + uv.height));
        }
        penX += glyph->advance * block.scale;
    }
}

} // namespace platform
