/*
 * Runs the caption's whole animation from one number, lerpFactor, which eases from 0 to just over
 * 3. Init stores the resting position and colours and hides the entity; Show restores them and
 * activates it; Update does the rest and hides it again. Up to 1 the caption rises and scales,
 * from 1.5 the plate fades, and the text's fade and the last scaling are timed from 2.
 */
#include "game/scoring/NearMissTxtAnim.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/ColorMath.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Tarvik {

namespace {

engine::Vector3 Blend(const engine::Vector3& a, const engine::Vector3& b, float t) {
    // The last scaling in Update passes a negative t while the factor is between 1.5 and 2; the
    // clamp holds it at scale1 until then.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

engine::Color Transparent(engine::Color color) {
    color.a = 0.0f;
    return color;
}

} // namespace

void NearMissTxtAnim::Init() {
    trans = &transform();
    image = entity().GetComponentInChildren<engine::Image>(true);
    text = entity().GetComponentInChildren<engine::Text>(true);
    if (engine::Image* plate = image.Get()) {
        imageC1 = plate->color;
        imageC0 = Transparent(imageC1);
    }
    if (engine::Text* caption = text.Get()) {
        textC1 = caption->color;
        textC0 = Transparent(textC1);
    }
    showPos0 = transform().localPosition();
    showPos1 = showPos0 + engine::Vector3{0.0f, deltaY, 0.0f};
    entity().SetActive(false);
}

void NearMissTxtAnim::Show() {
    transform().SetLocalPosition(showPos0);
    transform().SetLocalScale(scale0);
    if (engine::Image* plate = image.Get()) plate->color = imageC1;
    if (engine::Text* caption = text.Get()) caption->color = textC1;
    lerpFactor = 0.0f;
    entity().SetActive(true);
}

void NearMissTxtAnim::Update() {
    // Capped at 1 so that a very long frame lands on the target and does not overshoot it.
    const float step = std::min(1.0f, world().clock().deltaTime() * speed);
    if (lerpFactor < 1.0f) {
        // The target is 1.01, not 1, because easing covers a share of the remaining distance and
        // would only creep towards 1. With a step of 0.5 the factor goes 0, 0.505, 0.7575 and so
        // on until it passes 1. The 3.01 below serves the end test at 3 in the same way.
        lerpFactor += (1.01f - lerpFactor) * step;
        transform().SetLocalPosition(Blend(showPos0, showPos1, lerpFactor));
        transform().SetLocalScale(Blend(scale0, scale1, lerpFactor));
        return;
    }
    lerpFactor += (3.01f - lerpFactor) * step;
    if (lerpFactor > 1.5f) {
        if (engine::Image* plate = image.Get())
            plate->color = engine::ColorMath::Lerp(imageC1, imageC0, lerpFactor - 1.5f);
        if (engine::Text* caption = text.Get())
            caption->color = engine::ColorMath::Lerp(textC1, textC0, lerpFactor - 2.0f);
        transform().SetLocalScale(Blend(scale1, scale2, lerpFactor - 2.0f));
    }
    if (lerpFactor > 3.0f) entity().SetActive(false);
}

} // namespace Tarvik
