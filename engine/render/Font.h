#pragma once

#include <string_view>

namespace engine {

enum class FontStyle { normal, bold, italic, boldAndItalic };

// Glyph metrics, shared by 3D text and UI text. Sizes and advances are in font pixels.
class Font {
public:
    virtual ~Font() = default;

    // The horizontal advance of c at size; false when the font has no glyph for it.
    virtual bool GetCharacterAdvance(char32_t c, int size, FontStyle style, float& advance) const = 0;

    // The distance between the baselines of two lines at size.
    virtual float LineHeight(int size, FontStyle /*style*/) const { return 1.2f * static_cast<float>(size); }

    // Width of the widest line of utf8 text ('\n' breaks lines); characters without a glyph add
    // nothing. Allocates nothing.
    float MeasureWidth(std::string_view utf8, int size, FontStyle style = FontStyle::normal) const;

    // The font texts use when they name none: the Font service of the current world when a back end
    // installed one (the real font of the front end), else a shared HeadlessFont.
    static const Font& Default();
};

} // namespace engine
