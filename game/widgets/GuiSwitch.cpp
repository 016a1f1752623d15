/*
 * Moves a switch between its two looks through one number, switchFactor, 0 for off and 1 for on.
 * Enable and Disable choose the direction and wake the component; Update steps the factor, and
 * Apply turns it into position, size, colours and scale. Setup runs on the first Enable or
 * Disable, whichever comes first.
 */
#include "game/widgets/GuiSwitch.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Tarvik {

void GuiSwitch::Awake() {
    // Idle until told to move; a switch set up before waking keeps its step.
    if (!initialised) SetEnabled(false);
}

void GuiSwitch::Setup() {
    trans = &transform();
    if (transform().childCount() > 0) {
        engine::Transform* handle = transform().GetChild(0);
        handleTrans = handle;
        handleRectTrans = handle->entity().GetComponent<engine::RectTransform>();
        handleImage = handle->entity().GetComponent<engine::Image>();
        if (engine::RectTransform* handleRect = handleRectTrans.Get())
            rect = {handleRect->anchoredPosition().x, handleRect->anchoredPosition().y, handleRect->sizeDelta().x,
                    handleRect->sizeDelta().y};
    }
    bgImage = entity().GetComponent<engine::Image>();
    // Must be set before Disable, which would otherwise call Setup again without end.
    initialised = true;
    Disable(true);
}

void GuiSwitch::Enable() {
    if (!initialised) Setup();
    switchEnabled = true;
    SetEnabled(true);
}

void GuiSwitch::Disable(bool hard) {
    if (!initialised) Setup();
    switchEnabled = false;
    if (!hard) {
        SetEnabled(true);
        return;
    }
    // The factor is left as it is; only the look jumps to off.
    const float kept = switchFactor;
    Apply(0.0f);
    switchFactor = kept;
}

void GuiSwitch::Switch() {
    if (switchEnabled)
        Disable(false);
    else
        Enable();
}

void GuiSwitch::Update() {
    const float step = world().clock().unscaledDeltaTime() * switchSpeed;
    // Turning back mid-way goes on from the current factor. At speed 4 a full move takes a quarter
    // of a second.
    switchFactor += switchEnabled ? step : -step;
    Apply(switchFactor);
    // Tested after Apply, so the end look is drawn before the steps stop.
    if (switchEnabled ? switchFactor >= 1.0f : switchFactor <= 0.0f) SetEnabled(false);
}

void GuiSwitch::Apply(float factor) {
    // The factor can step past either end; the look does not. With the default values, t = 0.5
    // puts the handle at x = 0, 48 wide, with the whole switch scaled to 1.08.
    const float t = std::clamp(factor, 0.0f, 1.0f);
    const float swell = std::clamp(animScaleFactor.Evaluate(t), 0.0f, 1.0f);
    const engine::Vector2 at = disablePos + (enablePos - disablePos) * t;
    const engine::Vector2 size = size0 + (size1 - size0) * swell;
    rect = {at.x, at.y, size.x, size.y};
    if (engine::RectTransform* handle = handleRectTrans.Get()) {
        handle->SetAnchoredPosition(at);
        handle->SetSizeDelta(size);
    }
    if (engine::Image* image = handleImage.Get())
        image->color = switchOffHandleColor + (switchOnHandleColor - switchOffHandleColor) * t;
    if (engine::Image* image = bgImage.Get()) image->color = switchOffBgColor + (switchOnBgColor - switchOffBgColor) * t;
    transform().SetLocalScale(transScale0 + (transScale1 - transScale0) * swell);
}

} // namespace Tarvik
