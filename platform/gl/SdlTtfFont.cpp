/*
 * Hands out SDL2_ttf faces of one font file and answers the engine's questions about advances and
 * line distance from them. Open has to succeed first, because Face gives null until then. A face
 * is loaded when its size and style are first asked for and stays in the map until the destructor.
 * Characters the font lacks are passed to the fallback, which may pass them on to its own.
 */
#include "platform/gl/SdlTtfFont.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

namespace platform {

namespace {

int TtfStyle(engine::FontStyle style) {
    switch (style) {
    case engine::FontStyle::bold: return TTF_STYLE_BOLD;
    case engine::FontStyle::italic: return TTF_STYLE_ITALIC;
    case engine::FontStyle::boldAndItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    case engine::FontStyle::normal: break;
    }
    return TTF_STYLE_NORMAL;
}

} // namespace

SdlTtfFont::~SdlTtfFont() {
    // Faces have to be closed while SDL2_ttf is still running. It counts its starts, so quitting
    // here doesn't stop it for a fallback that started it too.
    for (auto& [key, font] : faces) TTF_CloseFont(font);
    if (startedTtf) TTF_Quit();
}

bool SdlTtfFont::Open(const std::string& path, long faceIndex) {
    if (!startedTtf) {
        if (TTF_Init() != 0) {
            engine::Log::Error(std::string("SDL2_ttf could not start: ") + TTF_GetError());
            return false;
        }
        startedTtf = true;
    }
    filePath = path;
    face = faceIndex;
    // Face refuses to load while this is false, so it is set before the trial load and taken back
    // if that fails.
    opened = true;
    if (!Face(32, engine::FontStyle::normal)) {
        engine::Log::Error("The font " + path + " could not be opened: " + TTF_GetError());
        opened = false;
    }
    return opened;
}

bool SdlTtfFont::OpenFor(engine::Language language) {
    if (language == engine::Language::en) {
        auto chinese = std::make_unique<SdlTtfFont>();
        const bool chineseOpened = chinese->Open(defaultPath);
        if (Open(latinPath)) {
            // The Latin face alone is enough for success; it then has nothing behind it.
            if (chineseOpened) SetFallback(std::move(chinese));
            return true;
        }
    }
    return Open(defaultPath);
}

TTF_Font* SdlTtfFont::Face(int size, engine::FontStyle style) const {
    if (!opened || size <= 0) return nullptr;
    auto key = std::make_pair(size, style);
    auto found = faces.find(key);
    if (found != faces.end()) return found->second;
    TTF_Font* font = TTF_OpenFontIndex(filePath.c_str(), size, face);
    if (font) TTF_SetFontStyle(font, TtfStyle(style));
    faces.emplace(key, font);
    return font;
}

TTF_Font* SdlTtfFont::FaceFor(char32_t c, int size, engine::FontStyle style) const {
    if (TTF_Font* font = Face(size, style); font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return font;
    // The same size and style are asked of the fallback, so mixed text keeps one size.
    return fallback ? fallback->FaceFor(c, size, style) : nullptr;
}

bool SdlTtfFont::GetCharacterAdvance(char32_t c, int size, engine::FontStyle style, float& advance) const {
    // A line break has no advance, and false tells the caller so.
    TTF_Font* font = c == U'\n' ? nullptr : FaceFor(c, size, style);
    if (!font) return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, step = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &step) != 0) return false;
    advance = static_cast<float>(step);
    return true;
}

int SdlTtfFont::LineSkip(int size, engine::FontStyle style) const {
    TTF_Font* font = Face(size, style);
    // The fallback's line distance is not considered, and without a face the size itself serves.
    return font ? TTF_FontLineSkip(font) : size;
}

} // namespace platform
