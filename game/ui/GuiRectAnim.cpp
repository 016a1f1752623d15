#include "game/ui/GuiRectAnim.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/ui/GuiImageAnim.h"

#include <algorithm>

namespace Tarvik {

namespace {

// Closer than this counts as arrived; the slide factor only approaches 1, so it needs a cut-off.
constexpr float arrivalDistance = 0.03f;

} // namespace

void GuiRectAnim::Awake() { Setup(); }

bool GuiRectAnim::Setup() {
    if (awaked) return true;
    myButton = entity().GetComponent<engine::Button>();
    engine::Canvas* canvas = entity().GetComponentInParent<engine::Canvas>();
    if (!canvas) {
        entity().SetActive(false);
        engine::Log::Error("canvas==null " + entity().name());
        return false;
    }
    canvasRect = canvas->entity().GetComponent<engine::RectTransform>();
    awaked = true;
    trans = entity().GetComponent<engine::RectTransform>();
    layoutReference = AnchorPoint();
    layoutCanvasSize = CanvasSize();
    showPosLocal = transform().localPosition();
    hidePos = showPosLocal + engine::Vector3(hideOrDeltaPos, 0.0f);
    bool sliding = false;
    if (showShowAnimAtAwake) {
        UpdateHidePos();
        PlaceAt(hidePos);
        Show();
        sliding = true;
    }
    hidePosLocal = hidePos;
    if (hideImmediatelyAtAwake) {
        UpdateHidePos();
        show = false;
        PlaceAt(hidePosLocal);
        if (disableObjectOnHide) entity().SetActive(false);
    }
    if (!sliding) SetEnabled(false);
    return true;
}

// Gives the part of the local position that comes from the layout, whatever the slide has done.
// With local x 300 and anchored x -50 it is 350; after a slide of 100 they are 400 and 50, and it
// is still 350.
engine::Vector2 GuiRectAnim::AnchorPoint() const {
    const engine::RectTransform* rect = trans.Get();
    if (!rect) return {0.0f, 0.0f};
    const engine::Vector2 anchored = rect->anchoredPosition(); // brings the local position up to date first
    return engine::Vector2(transform().localPosition()) - anchored;
}

void GuiRectAnim::FollowAnchor() {
    const engine::Vector2 reference = AnchorPoint();
    const engine::Vector2 moved = reference - layoutReference;
    const engine::Vector2 canvasSize = CanvasSize();
    if (glm::length(moved) < 0.01f && glm::length(canvasSize - layoutCanvasSize) < 0.01f) return;
    layoutReference = reference;
    layoutCanvasSize = canvasSize;
    const engine::Vector3 shift(moved, 0.0f);
    showPosLocal += shift;
    hidePosLocal += shift;
    hidePos += shift;
    oppositeHidePos += shift;
    oppositeHidePosLocal += shift;
    if (!show && !enabled()) {
        // Parked outside: outside the new canvas, which may be larger.
        UpdateHidePos();
        PlaceAt(useOppositeExitDirection ? oppositeHidePosLocal : hidePosLocal);
    }
}

void GuiRectAnim::Update() {
    // Comes first so that the target chosen below already fits the current layout.
    FollowAnchor();
    deltaTime = world().clock().realtimeSinceStartup() - tmpTime;
    engine::Vector3 target = show                       ? showPosLocal
                             : useOppositeExitDirection ? oppositeHidePosLocal
                                                        : hidePosLocal;
    engine::Vector3 current = transform().localPosition();
    if (glm::distance(current, target) > arrivalDistance) {
        // The factor grows with the time since the start, so the slide eases in and lands by 1/speed s.
        float t = std::clamp(deltaTime * speed, 0.0f, 1.0f);
        // The factor applies to the distance still left: at speed 0.5, with 100 units to go 1 s
        // after the start, this frame covers 50.
        PlaceAt(current + (target - current) * t);
    } else {
        Arrive(target);
    }
}

// The button becomes usable only here, once the element is in place, so it can't be pressed while
// sliding in.
void GuiRectAnim::Arrive(const engine::Vector3& target) {
    PlaceAt(target);
    SetEnabled(false);
    if (show)
        SetButtonInteractable(true);
    else if (disableObjectOnHide)
        entity().SetActive(false);
}

void GuiRectAnim::Show(std::function<void()> onComplete) {
    if (!Setup()) return;
    FollowAnchor();
    if (fixFirstShow) {
        // Whatever the scene left it at, the first show slides in from outside.
        fixFirstShow = false;
        UpdateHidePos();
        // Clearing the flag lets this first call past the check below, even if the element was
        // marked as shown.
        show = false;
        PlaceAt(hidePos);
    }
    // When already shown or on its way in, the call changes nothing more and onComplete isn't
    // called.
    if (show) return;
    // After an exit on the far side it must still come in from its own side.
    if (useOppositeExitDirection) PlaceAt(hidePosLocal);
    SetButtonInteractable(false);
    tmpTime = world().clock().realtimeSinceStartup();
    show = true;
    SetEnabled(true);
    if (disableObjectOnHide) entity().SetActive(true);
    SetRelatedShown(true);
    // Called as soon as the slide has been started; arrival itself calls nothing.
    if (onComplete) onComplete();
}

// Unlike Show, this has no early return for an element that is already hidden. The related
// elements start to go at once, without waiting for the slide to end.
void GuiRectAnim::Hide(std::function<void()> onComplete) {
    if (!Setup()) return;
    FollowAnchor();
    SetRelatedShown(false);
    SetButtonInteractable(false);
    // The canvas may have changed size since the element was laid out.
    UpdateHidePos();
    tmpTime = world().clock().realtimeSinceStartup();
    show = false;
    SetEnabled(true);
    if (onComplete) onComplete();
}

// A slide still running isn't stopped here; the next Update finds the element at its target and
// ends it.
void GuiRectAnim::ShowImmediately() {
    if (!Setup()) return;
    FollowAnchor();
    SetButtonInteractable(true);
    show = true;
    PlaceAt(showPosLocal);
    if (disableObjectOnHide) entity().SetActive(true);
    SetRelatedShown(true);
}

void GuiRectAnim::HideImmediately() {
    SetButtonInteractable(false);
    if (!Setup()) return;
    // Has to come before the placement, because it recomputes hidePos for the present canvas size.
    Hide();
    PlaceAt(hidePos);
    if (disableObjectOnHide) entity().SetActive(false);
    SetRelatedShown(false);
}

void GuiRectAnim::SetShowPosition(const engine::Vector3& pos) {
    if (awaked) showPosLocal = pos;
}

void GuiRectAnim::EditPositions(const engine::Vector3& del) {
    if (awaked) {
        showPosLocal += del;
        hidePosLocal += del;
    }
    transform().Translate(del, engine::Space::self);
}

// For a side direction the change lasts until UpdateHidePos next recomputes the offset; a custom
// element keeps it.
void GuiRectAnim::EditHideDeltaPosition(const engine::Vector2& del) {
    hideOrDeltaPos += del;
    hidePosLocal += engine::Vector3(del, 0.0f);
}

GuiRectAnim::AnimDirection GuiRectAnim::oppositeDirection() const {
    switch (myDirection) {
    case AnimDirection::up: return AnimDirection::down;
    case AnimDirection::down: return AnimDirection::up;
    case AnimDirection::right: return AnimDirection::left;
    case AnimDirection::left: return AnimDirection::right;
    case AnimDirection::custom: break;
    }
    return AnimDirection::custom;
}

void GuiRectAnim::UpdateHidePos() {
    // A custom element keeps the offset the scene gave it.
    if (myDirection == AnimDirection::custom) return;
    hideOrDeltaPos = HideOffset();
    hidePos = hidePosLocal = showPosLocal + engine::Vector3(hideOrDeltaPos, 0.0f);
    // The far side mirrors the near one: with the show position at x 0 and an offset of 612, the
    // two hide positions are 612 and -612.
    if (useOppositeExitDirection)
        oppositeHidePos = oppositeHidePosLocal = showPosLocal - engine::Vector3(hideOrDeltaPos, 0.0f);
}

engine::Vector2 GuiRectAnim::HideOffset() const {
    // Half the canvas plus half the element (and the margin) puts it just clear of the edge.
    engine::Vector2 reach = (CanvasSize() + ElementSize()) * (zakladka + 0.5f);
    switch (myDirection) {
    case AnimDirection::up: return {0.0f, reach.y};
    case AnimDirection::down: return {0.0f, -reach.y};
    case AnimDirection::right: return {reach.x, 0.0f};
    case AnimDirection::left: return {-reach.x, 0.0f};
    case AnimDirection::custom: break;
    }
    return {0.0f, 0.0f};
}

engine::Vector2 GuiRectAnim::CanvasSize() const {
    if (canvasRect) return canvasRect->rect().size();
    // A canvas without a rectangle of its own still knows its size.
    if (const auto* canvas = entity().GetComponentInParent<engine::Canvas>()) return canvas->size();
    return {0.0f, 0.0f};
}

engine::Vector2 GuiRectAnim::ElementSize() const {
    return trans ? trans->rect().size() : engine::Vector2(0.0f);
}

void GuiRectAnim::SetButtonInteractable(bool value) {
    if (myButton && !dontChangeButton) myButton->interactable = value;
}

// The image fades run over time, while the related entities are switched on or off immediately.
void GuiRectAnim::SetRelatedShown(bool shown) {
    for (GuiImageAnim* fade : relatedImageAnims) {
        if (!fade) continue;
        if (shown)
            fade->Show();
        else
            fade->Hide();
    }
    for (const engine::Ref<engine::Entity>& related : relatedEntities)
        if (related) related->SetActive(shown);
}

void GuiRectAnim::PlaceAt(const engine::Vector3& localPosition) {
    transform().SetLocalPosition(localPosition);
    // The layout takes the new spot against the anchors as they are now, not at whatever shape
    // the window has by the time something next reads it.
    if (const engine::RectTransform* rect = trans.Get()) rect->anchoredPosition();
}

} // namespace Tarvik
