#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Rect.h"

#include <array>

namespace engine {

class Canvas;

// The rectangle of a UI element. The entity's Transform keeps the hierarchy, rotation and scale;
// this adds the size and the anchoring to the parent's rectangle.
//
// Size: the parent's size times (anchorMax - anchorMin), plus sizeDelta. rect() is relative to the
// pivot (0..1 across the rectangle), which sits at the element's local position.
//
// Position: anchoredPosition is the pivot's offset from the anchor reference point (the anchors
// blended by the pivot, on the parent's rectangle). It and the Transform's local position are two
// views of one position, and the last one written wins: UI animation may move the Transform
// directly. When the parent's rectangle changes (another screen size), the anchored position is
// kept and the local position follows the next time the layout is read.
//
// Screen results are pixels, y from the bottom, through the enclosing Canvas's scale factor and
// every ancestor's rotation and scale up to the canvas. Without a canvas, canvas units are pixels.
// A RectTransform on the canvas's own entity is the whole canvas rectangle and ignores its fields.
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return minAnchor; }
    Vector2 anchorMax() const { return maxAnchor; }
    Vector2 pivot() const { return pivotPoint; }
    Vector2 sizeDelta() const { return delta; }
    Vector2 anchoredPosition() const;

    // Anchor and pivot changes keep the anchored position.
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value) { delta = value; }
    void SetAnchoredPosition(const Vector2& value);

    Rect rect() const;
    // Bottom left, top left, top right, bottom right, in screen pixels (z from the layout, unused).
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    // The screen-aligned box around the corners.
    Rect ScreenRect() const;
    bool Contains(const Vector2& screenPoint) const;

    // The nearest Canvas at or above this element, or null.
    Canvas* canvas() const;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    // Brings anchoredPosition and the Transform's local position into line (see the class note).
    void Sync() const;
    void WriteLocalPosition() const;
    // This element's space to its canvas's space.
    Matrix4 CanvasMatrix(const Canvas*& canvasFound) const;

    Vector2 minAnchor{0.5f};
    Vector2 maxAnchor{0.5f};
    Vector2 pivotPoint{0.5f};
    Vector2 delta{100.0f, 100.0f};
    mutable Vector2 anchored{0.0f};
    // The local position last written or seen, and the anchor reference it was made with.
    mutable Vector3 syncedLocal{0.0f};
    mutable Vector2 syncedReference{0.0f};
};

} // namespace engine
