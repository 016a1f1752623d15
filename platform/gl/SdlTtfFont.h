#pragma once

#include "engine/render/Font.h"
#include "engine/text/Language.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// The real font through SDL2_ttf: the metrics game logic measures text with are the ones the GL
// renderer draws, so 3D text widths and UI layout agree with the pixels. Install it as the world's
// Font service (world.services().Set<engine::Font>(&font)) to make it Font::Default().
// Faces are opened lazily, one per size and style, and kept. A second font may stand behind the first
// for the characters it lacks (the Latin face in front of the Chinese one).
class SdlTtfFont : public engine::Font {
public:
    static constexpr const char* defaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // The English texts' face: DejaVu Sans Bold, from fonts-dejavu-core.
    static constexpr const char* latinPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    SdlTtfFont() = default;
    ~SdlTtfFont() override;
    SdlTtfFont(const SdlTtfFont&) = delete;
    SdlTtfFont& operator=(const SdlTtfFont&) = delete;

    // Starts SDL2_ttf and checks the file opens; false (logged) when it cannot.
    bool Open(const std::string& path = defaultPath, long faceIndex = 0);
    bool isOpen() const { return opened; }
    // The faces for a language: Chinese alone, or the Latin face with the Chinese one behind it (the
    // Chinese alone when the Latin face is missing).
    bool OpenFor(engine::Language language);
    // The font asked for the characters the open one has no glyph for.
    void SetFallback(std::unique_ptr<SdlTtfFont> font) { fallback = std::move(font); }

    bool GetCharacterAdvance(char32_t c, int size, engine::FontStyle style, float& advance) const override;
    float LineHeight(int size, engine::FontStyle style) const override { return static_cast<float>(LineSkip(size, style)); }

    // The face for a size in pixels, or null when the font is not open or the size is not positive.
    TTF_Font* Face(int size, engine::FontStyle style) const;
    // The face that draws c: this font's, else the fallback's when it has the glyph, else null.
    TTF_Font* FaceFor(char32_t c, int size, engine::FontStyle style) const;
    // The distance between baselines of two lines, in pixels.
    int LineSkip(int size, engine::FontStyle style) const;

private:
    std::string filePath;
    long face = 0;
    bool opened = false;
    bool startedTtf = false;
    mutable std::map<std::pair<int, engine::FontStyle>, TTF_Font*> faces;
    std::unique_ptr<SdlTtfFont> fallback;
};

} // namespace platform
