#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"

#include <string>

namespace engine {

// Text drawn in the world, in the entity's xy plane, read from the side a camera looking along +z
// sees. Glyphs are laid out in font pixels; one font pixel is characterSize * 0.1 world units, so a
// line's width in world units is its advances summed times that (PreferredWidth).
class TextMesh : public Component {
public:
    std::string text; // UTF-8
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::normal;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::middleCenter;
    TextAlignment alignment = TextAlignment::center;
    Color color{1.0f};
    // Null reads as Font::Default().
    const Font* font = nullptr;

    const Font& activeFont() const { return font ? *font : Font::Default(); }
    float worldUnitsPerPixel() const { return characterSize * 0.1f; }
    // The widest line in world units.
    float PreferredWidth() const;
};

} // namespace engine
