/*
 * Animates the combo indicator's scale and background colour with frame-by-frame routines, and
 * hides the indicator at Start. Each routine adds scaled frame time to a progress value and
 * applies the blend before testing for the end, so the final pose is reached before it finishes.
 * None of them activates comboParent, so a caller must do that for the animation to be seen.
 */
#include "game/scoring/ComboController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ColorMath.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/InstanceLookup.h"

#include <algorithm>

namespace Tarvik {

namespace {

// The clamp matters because progress usually overshoots 1 on the last frame; without it the scale
// would run past its target.
engine::Vector3 Blend(const engine::Vector3& a, const engine::Vector3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

} // namespace

ComboController* ComboController::Instance() {
    static engine::Ref<ComboController> cache;
    return FindInstance(cache, "ComboController");
}

void ComboController::Start() {
    if (engine::Entity* indicator = comboParent.Get()) indicator->SetActive(false);
}

void ComboController::AddCombo() {
    if (showDebug) engine::Log::Error("AddCombo");
}

void ComboController::ResetCombo() {
    if (showDebug) engine::Log::Error("ResetCombo");
    currentCombo = 0;
}

void ComboController::Place(const engine::Vector3& scale) {
    if (engine::Entity* indicator = comboParent.Get()) indicator->transform().SetLocalScale(scale);
}

engine::Routine ComboController::ShowComboIndicator() {
    // At a speed of 2 this takes about half a second. The speed must be positive, or progress
    // never reaches 1.
    for (float progress = 0.0f;;) {
        progress += world().clock().deltaTime() * speed;
        if (engine::Image* bg = comboBg.Get()) bg->color = engine::ColorMath::Lerp(color0, color1, progress);
        Place(Blend(scale0, scale1, progress));
        if (progress >= 1.0f) {
            if (engine::Text* text = comboTxt.Get()) text->text.clear();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine ComboController::HideComboIndicator() {
    for (float progress = 0.0f;;) {
        progress += world().clock().deltaTime() * speed;
        if (engine::Image* bg = comboBg.Get()) bg->color = engine::ColorMath::Lerp(color1, color0, progress);
        Place(Blend(scale1, scale0, progress));
        if (progress >= 1.0f) co_return;
        co_await engine::NextFrame();
    }
}

// A pulse from scale1 up to scale2 and back. The factor 4 makes each half take an eighth of a
// second at a speed of 2.
engine::Routine ComboController::AddComboIndicator() {
    for (float progress = 0.0f; progress < 1.0f; co_await engine::NextFrame()) {
        progress += world().clock().deltaTime() * speed * 4.0f;
        Place(Blend(scale1, scale2, progress));
    }
    for (float progress = 0.0f; progress < 1.0f; co_await engine::NextFrame()) {
        progress += world().clock().deltaTime() * speed * 4.0f;
        Place(Blend(scale2, scale1, progress));
    }
}

} // namespace Tarvik
