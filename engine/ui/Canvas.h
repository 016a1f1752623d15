#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {

// The root of a UI drawn over the screen. Layout is in canvas units, designed at the reference
// resolution; scaleFactor maps canvas units to pixels for the current screen, blending between
// fitting the width (match 0) and the height (match 1) on a log scale, so 0.5 shares the difference
// between them. The canvas rectangle is the whole screen, its origin at the screen's centre.
//
// Canvases are roots: one under another is laid out and sorted as if it were on its own. Higher
// sortingOrder draws on top; equal orders draw in creation order.
//
// With ScreenMatchMode::expand the whole reference rectangle fits on any screen: the width is
// matched on screens narrower than the reference's shape and the height on wider ones, so a
// landscape window shows the portrait layout whole with room at its sides.
class Canvas : public Component {
public:
    enum class ScreenMatchMode { matchWidthOrHeight, expand };

    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::matchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float scaleFactor() const;
    // The screen in canvas units.
    Vector2 size() const;
    // The canvas's own rectangle, centred on its origin.
    Rect rect() const;

    Vector2 CanvasToScreen(const Vector2& canvasPoint) const;
    Vector2 ScreenToCanvas(const Vector2& screenPoint) const;
};

} // namespace engine
