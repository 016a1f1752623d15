/*
 * Derives the canvas scale from the current screen on each call and builds the size, the centred
 * rectangle and both point conversions on it, so a changed screen needs no update here.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/PortableMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::scaleFactor() const {
    const Screen& screen = world().screen();
    // size() divides by this factor, so an empty screen or reference gives 1 rather than a
    // logarithm of zero.
    if (screen.width <= 0 || screen.height <= 0 || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    float byWidth = PortableMath::Log2(static_cast<float>(screen.width) / referenceResolution.x);
    float byHeight = PortableMath::Log2(static_cast<float>(screen.height) / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::expand) return PortableMath::Exp2(std::min(byWidth, byHeight));
    // A 2160x1920 screen against 1080x1920 has logs 1 and 0; a match of 0.5 gives 2^0.5, about
    // 1.41.
    return PortableMath::Exp2(Mathf::Lerp(byWidth, byHeight, matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    const Screen& screen = world().screen();
    return Vector2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / scaleFactor();
}

Rect Canvas::rect() const {
    Vector2 extent = size();
    return {-extent.x * 0.5f, -extent.y * 0.5f, extent.x, extent.y};
}

Vector2 Canvas::CanvasToScreen(const Vector2& canvasPoint) const {
    return (canvasPoint + size() * 0.5f) * scaleFactor();
}

// Undoes CanvasToScreen: divides by the scale first, then moves the origin to the centre.
Vector2 Canvas::ScreenToCanvas(const Vector2& screenPoint) const {
    return screenPoint / scaleFactor() - size() * 0.5f;
}

} // namespace engine
