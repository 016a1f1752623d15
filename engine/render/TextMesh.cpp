/*
 * Scales the pixel width the font measures to world units.
 */
#include "engine/render/TextMesh.h"

namespace engine {

float TextMesh::PreferredWidth() const {
    return activeFont().MeasureWidth(text, fontSize, fontStyle) * worldUnitsPerPixel();
}

} // namespace engine
