#pragma once

#include "engine/render/Font.h"
#include "platform/gl/GlGlyphAtlas.h"

#include <map>
#include <memory>
#include <utility>

namespace platform {

class SdlTtfFont;

// One glyph atlas per pixel size and style, made on first use and kept.
class GlGlyphAtlasCache {
public:
    explicit GlGlyphAtlasCache(const SdlTtfFont& font) : font(font) {}

    // Null for sizes below one pixel.
    GlGlyphAtlas* Get(int size, engine::FontStyle style);
    size_t size() const { return atlases.size(); }
    const SdlTtfFont& glyphFont() const { return font; }

private:
    const SdlTtfFont& font;
    std::map<std::pair<int, engine::FontStyle>, std::unique_ptr<GlGlyphAtlas>> atlases;
};

} // namespace platform
