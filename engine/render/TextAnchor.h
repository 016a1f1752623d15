#pragma once

namespace engine {

// Which point of a text block sits at its entity's origin (3D text) or in its rectangle (UI text).
enum class TextAnchor {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
};

// How the lines of a text block line up with each other.
enum class TextAlignment { left, center, right };

} // namespace engine
