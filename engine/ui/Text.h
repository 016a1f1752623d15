#pragma once

#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A UI text in its rectangle; font pixels are canvas units.
class Text : public Graphic {
public:
    std::string text; // UTF-8
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::normal;
    TextAnchor alignment = TextAnchor::middleCenter;
    float lineSpacing = 1.0f;
    // A dark edge around the glyphs (alpha 0: none), so the text reads over any sky; its width
    // is outlineWidth canvas units.
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 4.0f;
    // Null reads as Font::Default().
    const Font* font = nullptr;

    const Font& activeFont() const { return font ? *font : Font::Default(); }
    // The widest line's glyph advances, in canvas units.
    float preferredWidth() const;
};

} // namespace engine
