/*
 * Fades a UI image by moving its colour part of the way to a target on each frame. Show and Hide
 * pick the target, note the start time and enable the component; Update makes the steps, and
 * Arrive sets the exact end state and disables it again. ShowWithoutAnim and HideImmediately go
 * straight to the end state. All of them run Setup first, so they also work before Awake.
 */
#include "game/ui/GuiImageAnim.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace Tarvik {

namespace {

// Alphas closer than this count as arrived; the fade factor only approaches 1.
constexpr float arrivalAlpha = 0.03f;

engine::Color Transparent(engine::Color color) {
    color.a = 0.0f;
    return color;
}

} // namespace

void GuiImageAnim::Awake() { Setup(); }

// Must take effect only once: a second run during a fade would adopt a half-transparent colour as
// showColor.
void GuiImageAnim::Setup() {
    if (awaked) return;
    image = entity().GetComponent<engine::Image>();
    button = entity().GetComponent<engine::Button>();
    awaked = true;
    if (image) showColor = image->color;
    hideColor = Transparent(showColor);
    if (hideImmediatelyAtAwake) {
        SetImageColor(hideColor);
        SetButtonInteractable(false);
        if (disableObjectOnHide) entity().SetActive(false);
        SetImageDrawn(false);
    }
    SetEnabled(false);
}

void GuiImageAnim::Update() {
    deltaTime = world().clock().realtimeSinceStartup() - tmpTime;
    engine::Color target = show ? showColor : hideColor;
    // Without an image there is nothing to fade, so the end state for button and entity is applied
    // at once.
    if (!image) {
        Arrive(target);
        return;
    }
    engine::Color current = image->color;
    if (std::abs(current.a - target.a) > arrivalAlpha) {
        // The fraction applies to the colour difference still left. At speed 0.5, a frame 1 s
        // after the start covers half of it, and from 2 s on the whole.
        float t = std::clamp(deltaTime * speed, 0.0f, 1.0f);
        image->color = current + (target - current) * t;
    } else {
        Arrive(target);
    }
}

void GuiImageAnim::Arrive(const engine::Color& target) {
    SetImageColor(target);
    SetEnabled(false);
    if (show) {
        SetButtonInteractable(true);
        return;
    }
    SetImageDrawn(false);
    SetButtonInteractable(false);
    if (disableObjectOnHide) entity().SetActive(false);
}

void GuiImageAnim::Show() {
    Setup();
    SetButtonInteractable(true);
    tmpTime = world().clock().realtimeSinceStartup();
    show = true;
    SetEnabled(true);
    SetImageDrawn(true);
    if (disableObjectOnHide) entity().SetActive(true);
}

void GuiImageAnim::Hide() {
    Setup();
    SetButtonInteractable(false);
    tmpTime = world().clock().realtimeSinceStartup();
    show = false;
    // Still drawn: it fades out and is switched off on arrival.
    SetEnabled(true);
}

// The component isn't disabled here. If a fade was running, the next Update finds the image at its
// target and ends it through Arrive.
void GuiImageAnim::ShowWithoutAnim() {
    Setup();
    SetButtonInteractable(true);
    show = true;
    SetImageColor(showColor);
    SetImageDrawn(true);
    if (disableObjectOnHide) entity().SetActive(true);
}

void GuiImageAnim::HideImmediately() {
    Setup();
    SetButtonInteractable(false);
    show = false;
    SetImageColor(hideColor);
    SetImageDrawn(false);
    SetEnabled(false);
    if (disableObjectOnHide) entity().SetActive(false);
}

void GuiImageAnim::SetColor(const engine::Color& newShowColor) {
    Setup();
    showColor = newShowColor;
    hideColor = Transparent(newShowColor);
    // This cuts a running fade short, because the image then already has its target colour.
    SetImageColor(show ? showColor : hideColor);
}

void GuiImageAnim::SetButtonInteractable(bool value) {
    if (button) button->interactable = value;
}

void GuiImageAnim::SetImageColor(const engine::Color& color) {
    if (image) image->color = color;
}

void GuiImageAnim::SetImageDrawn(bool drawn) {
    if (image) image->SetEnabled(drawn);
}

} // namespace Tarvik
