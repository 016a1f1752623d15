/*
 * Measures text by summing advances, and picks the font to use when none is named.
 */
#include "engine/render/Font.h"

#include "engine/core/World.h"
#include "engine/render/HeadlessFont.h"
#include "engine/render/Utf8.h"

#include <algorithm>

namespace engine {

float Font::MeasureWidth(std::string_view utf8, int size, FontStyle style) const {
    float widest = 0.0f, line = 0.0f;
    // Next moves position past the character it reads, which is what ends this loop.
    for (std::size_t position = 0; position < utf8.size();) {
        char32_t c = Utf8::Next(utf8, position);
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            continue;
        }
        float advance = 0.0f;
        if (GetCharacterAdvance(c, size, style, advance)) line += advance;
    }
    // No newline need close the last line, so it is compared here.
    return std::max(widest, line);
}

const Font& Font::Default() {
    if (World* world = World::CurrentOrNull())
        if (const Font* installed = world->services().Get<Font>()) return *installed;
    static const HeadlessFont headless;
    return headless;
}

} // namespace engine
