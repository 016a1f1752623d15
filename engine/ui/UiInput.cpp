/*
 * Turns the pointer state of a frame into button presses and clicks. BeforeUpdate handles press,
 * drag and release in that order, keeping the held button and the press position between frames.
 * ButtonAt climbs from the entity HitTest returns, which is found by reading the draw order
 * backwards; that order is collected again at each test into reused vectors.
 */
#include "engine/ui/UiInput.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawOrder.h"

#include <algorithm>
#include <memory>

namespace engine {

UiInput& UiInput::Install(World& world) {
    if (auto* existing = world.services().Get<UiInput>()) return *existing;
    auto& input = world.services().Own<UiInput>(std::make_unique<UiInput>(world));
    world.AddFrameSystem(&input);
    return input;
}

float UiInput::DragThresholdPixels(const Screen& screen) {
    const int shorter = std::max(1, std::min(screen.width, screen.height));
    // On a 1080 x 1920 screen this is 10 * 1080 / 360 = 30 pixels.
    return dragThresholdDp * static_cast<float>(shorter) / 360.0f;
}

void UiInput::BeforeUpdate(World& world) {
    const Input& input = world.input();
    const Vector2 at = input.mousePosition();
    // A tap shorter than a frame reads as both edges in one frame: press first.
    if (input.GetMouseButtonDown(0)) {
        if (Button* old = pressed.Get()) old->pressed = false;
        pressed = ButtonAt(at);
        pressStart = at;
        pressOnButton = pressed.Get() != nullptr;
        if (Button* now = pressed.Get()) now->pressed = true;
    }
    if (Button* held = pressed.Get(); held && glm::distance(at, pressStart) > DragThresholdPixels(world.screen())) {
        held->pressed = false;
        // pressOnButton stays set, so the press still belongs to the UI until its release.
        pressed = nullptr;
    }
    if (input.GetMouseButtonUp(0)) {
        Button* button = pressed.Get();
        // Cleared before the click is raised, so a listener already sees no button held.
        pressed = nullptr;
        pressOnButton = false;
        if (!button) return;
        button->pressed = false;
        if (button == ButtonAt(input.mousePosition()) && button->interactable) button->onClick.Raise();
    }
}

Entity* UiInput::HitTest(const Vector2& screenPoint) const {
    UiDrawOrder::Collect(allCanvases.In(owner), canvases, graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = *it;
        if (!graphic->raycastTarget) continue;
        if (const RectTransform* box = graphic->rectTransform(); box && box->Contains(screenPoint))
            return &graphic->entity();
    }
    return nullptr;
}

bool UiInput::IsPointerOverUi() const { return HitTest(owner.input().mousePosition()) != nullptr; }

Button* UiInput::ButtonAt(const Vector2& screenPoint) const {
    Entity* hit = HitTest(screenPoint);
    if (!hit) return nullptr;
    // A hit on a graphic inside a button counts for that button; a disabled button is passed over
    // and the climb goes on up to the canvas.
    for (Transform* node = &hit->transform(); node; node = node->parent()) {
        if (node->entity().GetComponent<Canvas>()) break;
        if (Button* button = node->entity().GetComponent<Button>(); button && button->isActiveAndEnabled())
            return button;
    }
    return nullptr;
}

} // namespace engine
