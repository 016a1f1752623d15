/*
 * Renders glyphs the first time they are asked for and packs them into one square texture, along
 * shelves filled left to right and stacked by rising y. Find answers from the map when it can;
 * otherwise it measures and renders the glyph, asks Place for a spot, uploads the pixels and
 * stores the entry. Cells are never given back, so the room left only shrinks. The constructor,
 * the destructor and a Find that uploads make GL calls and need the context current.
 */
#include "platform/gl/GlGlyphAtlas.h"

#include "engine/core/Log.h"
#include "platform/gl/SdlTtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

GlGlyphAtlas::GlGlyphAtlas(const SdlTtfFont& font, int size, engine::FontStyle style)
    : font(font), size(size), style(style) {
    // Texture storage made without data has undefined contents; zeros keep the gaps between cells
    // transparent when linear filtering reaches into them.
    std::vector<std::uint8_t> clear(static_cast<size_t>(atlasSize) * atlasSize * 4, 0);
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize, atlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    skip = static_cast<float>(font.LineSkip(size, style));
}

GlGlyphAtlas::~GlGlyphAtlas() { glDeleteTextures(1, &textureId); }

bool GlGlyphAtlas::Place(int width, int height, int& x, int& y) {
    constexpr int padding = 1;
    // With shelfX at 1000, a glyph 30 wide needs 1031 of 1024 texels, so a new shelf starts one
    // texel below the tallest cell of the old one.
    if (shelfX + width + padding > atlasSize) {
        shelfX = 0;
        shelfY += shelfHeight + padding;
        shelfHeight = 0;
    }
    if (width + padding > atlasSize || shelfY + height + padding > atlasSize) return false;
    x = shelfX;
    y = shelfY;
    shelfX += width + padding;
    shelfHeight = std::max(shelfHeight, height);
    return true;
}

const GlGlyphAtlas::Glyph* GlGlyphAtlas::Find(char32_t c) {
    if (auto found = glyphs.find(c); found != glyphs.end()) return &found->second;
    Glyph glyph;
    if (!font.GetCharacterAdvance(c, size, style, glyph.advance)) return nullptr;
    TTF_Font* face = font.FaceFor(c, size, style);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    // SDL2_ttf renders ARGB8888; the texture wants the bytes in R, G, B, A order.
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    int x = 0, y = 0;
    if (rgba && rgba->w > 0 && rgba->h > 0 && Place(rgba->w, rgba->h, x, y)) {
        glBindTexture(GL_TEXTURE_2D, textureId);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // SDL may pad its rows: the row length is counted in pixels of 4 bytes, and goes back to 0
        // (tightly packed) for later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glyph.width = static_cast<float>(rgba->w);
        glyph.height = static_cast<float>(rgba->h);
        const float scale = 1.0f / atlasSize;
        glyph.uv = {x * scale, y * scale, glyph.width * scale, glyph.height * scale};
        glyph.hasPixels = true;
    } else if (rgba && !fullLogged && rgba->w > 0) {
        engine::Log::Error("The glyph atlas of size " + std::to_string(size) + " is full; glyphs are left out");
        fullLogged = true;
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (rendered) SDL_FreeSurface(rendered);
    // Stored even without pixels, so a blank or left-out glyph keeps its advance and is not
    // rendered again. The pointer outlives later insertions, as unordered_map does not move its
    // elements.
    return &glyphs.emplace(c, glyph).first->second;
}

} // namespace platform
