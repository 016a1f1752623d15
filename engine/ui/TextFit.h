#pragma once

#include "engine/render/Font.h"

#include <string>
#include <string_view>

namespace engine {

// How a text fits its box: at its own size when it does; else broken into more lines at its spaces
// where the box is tall enough for them, and smaller until it fits. Words are never cut; a word wider
// than the box at every size is the one case left wider (the caller's checks look for it).
struct TextFit {
    std::string text; // with the line breaks it got
    int size = 0;     // font pixels

    // width, height: the box in font pixels; lineSpacing: the text's, times the font's line height.
    static TextFit Fit(const Font& font, std::string_view text, int size, FontStyle style, float width, float height,
                       float lineSpacing = 1.0f);
    // Breaks each line of text at spaces so that no line is wider than width (a word alone may be).
    static std::string Wrap(const Font& font, std::string_view text, int size, FontStyle style, float width);
};

} // namespace engine
