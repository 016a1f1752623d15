#pragma once

#include "engine/render/Font.h"
#include "engine/render/Rect.h"

#include "platform/gl/GlApi.h"

#include <unordered_map>

namespace platform {

class SdlTtfFont;

// The glyphs of one font size and style, rendered by SDL2_ttf on demand into one texture (white,
// coverage in alpha). Each glyph cell is as tall as the face's height with the top of the line at
// its top edge, so glyphs of a line are placed by their pen position alone.
class GlGlyphAtlas {
public:
    struct Glyph {
        float advance = 0.0f;
        float width = 0.0f;  // the cell, in pixels
        float height = 0.0f;
        engine::Rect uv;     // in the atlas; uv.y is the cell's top row
        bool hasPixels = false;
    };

    static constexpr int atlasSize = 1024;

    GlGlyphAtlas(const SdlTtfFont& font, int size, engine::FontStyle style);
    ~GlGlyphAtlas();
    GlGlyphAtlas(const GlGlyphAtlas&) = delete;
    GlGlyphAtlas& operator=(const GlGlyphAtlas&) = delete;

    // Null when the font has no glyph for c.
    const Glyph* Find(char32_t c);
    GLuint texture() const { return textureId; }
    float lineSkip() const { return skip; }

private:
    bool Place(int width, int height, int& x, int& y);

    const SdlTtfFont& font;
    int size;
    engine::FontStyle style;
    GLuint textureId = 0;
    float skip = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool fullLogged = false;
};

} // namespace platform
