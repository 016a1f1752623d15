#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/IShowable.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Tarvik {

class GuiImageAnim;

// Slides one UI rectangle between its show position and a hide position just outside the canvas,
// in real time, so menus move the same while the game is paused by a time scale of 0. The button,
// the entity and the related elements are switched along with it. Idle (disabled) whenever it is
// not moving, so parked elements cost nothing per frame.
class GuiRectAnim : public engine::Component, public IShowable {
public:
    // The side the element enters from; it leaves the same way unless useOppositeExitDirection.
    enum class AnimDirection : int32_t { up = 0, down = 1, right = 2, left = 3, custom = 4 };

    AnimDirection myDirection = AnimDirection::up;
    bool useOppositeExitDirection = false;
    // For custom: the offset from show to hide position. For the sides it is recomputed.
    engine::Vector2 hideOrDeltaPos{0.0f, 0.0f};
    float speed = 0.5f; // growth of the slide factor per second of real time
    bool hideImmediatelyAtAwake = false;
    bool showShowAnimAtAwake = false;
    bool disableObjectOnHide = false;
    engine::Vector3 showPosLocal{0.0f};
    engine::Vector3 hidePosLocal{0.0f}; // target of a plain hide
    engine::Vector3 hidePos{0.0f};      // hide position as last computed
    bool show = false;
    engine::Ref<engine::RectTransform> trans;
    engine::Ref<engine::RectTransform> canvasRect;
    float tmpTime = 0.0f;   // real time the current slide started
    float deltaTime = 0.0f; // real time since tmpTime
    bool dontChangeButton = false;
    float zakladka = 0.01f; // margin past the canvas edge, as a fraction of the sizes
    engine::Ref<engine::Button> myButton;
    std::vector<GuiImageAnim*> relatedImageAnims;
    std::vector<engine::Ref<engine::Entity>> relatedEntities;
    bool awaked = false;
    engine::Vector3 oppositeHidePos{0.0f};
    engine::Vector3 oppositeHidePosLocal{0.0f};
    bool fixFirstShow = true;

    void Awake() override;
    void Update() override;

    void Show(std::function<void()> onComplete = {}) override;
    void Hide(std::function<void()> onComplete = {}) override;
    void ShowImmediately() override;
    void HideImmediately() override;

    // The stored positions change only once set up; EditPositions moves the element in any case.
    void SetShowPosition(const engine::Vector3& pos);
    void EditPositions(const engine::Vector3& del);
    void EditHideDeltaPosition(const engine::Vector2& del);

    AnimDirection oppositeDirection() const;

private:
    // Once; false (and logged) while the element has no enclosing canvas, so later calls retry.
    bool Setup();
    void UpdateHidePos();
    engine::Vector2 HideOffset() const;
    engine::Vector2 CanvasSize() const;
    engine::Vector2 ElementSize() const;
    void Arrive(const engine::Vector3& target);
    void SetButtonInteractable(bool value);
    void SetRelatedShown(bool shown);
    void PlaceAt(const engine::Vector3& localPosition);
    // After the window changed shape the element's anchor point moved: the stored positions move
    // with it, so a top label slides back to the top and not to where the top used to be. A parked
    // element is parked again clear of the canvas as it is now.
    void FollowAnchor();
    engine::Vector2 AnchorPoint() const;

    engine::Vector2 layoutReference{0.0f};
    engine::Vector2 layoutCanvasSize{0.0f};
};

} // namespace Tarvik
