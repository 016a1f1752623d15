#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { simple, filled };

enum class FillMethod { horizontal, vertical, radial360 };

// Shapes the renderer draws in a plain image's rectangle (one without a texture), in its colour,
// with a dark rim so they read over any background.
enum class ImageIcon { none = -1, disc = 0, ring, play, coin, sound, vibration, garage, hand };

// A sprite stretched over the rectangle, tinted by color. A filled image shows fillAmount of it:
// horizontal from the left (fillOrigin 0) or right (1); vertical from the bottom (0) or top (1);
// radial360 swept from the bottom (0), right (1), top (2) or left (3), clockwise unless told.
class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::simple;
    FillMethod fillMethod = FillMethod::horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // The look of a plain image: corners rounded by this many canvas units, a soft shadow under
    // it (a button's shadow shrinks while it is held down), or an icon instead of the rectangle.
    float cornerRadius = 0.0f;
    bool shadow = false;
    ImageIcon icon = ImageIcon::none;

    float fillAmount() const { return fill; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float value);

private:
    float fill = 1.0f;
};

} // namespace engine
