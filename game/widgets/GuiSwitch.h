#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/curves/AnimationCurve.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Rect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tarvik {

// An on/off switch: its first child is the handle, which slides between the off and on places,
// swells at mid-way by the curve and takes the colours of the state. Steps (on unscaled time)
// only while it moves.
class GuiSwitch : public engine::Component {
public:
    engine::Color switchOnBgColor{0.30f, 0.69f, 0.31f, 1.0f};
    engine::Color switchOnHandleColor{1.0f};
    engine::Color switchOffBgColor{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Color switchOffHandleColor{0.9f, 0.9f, 0.9f, 1.0f};
    engine::Ref<engine::RectTransform> handleRectTrans;
    engine::Ref<engine::Transform> handleTrans;
    engine::Ref<engine::Transform> trans;
    engine::Vector2 disablePos{-20.0f, 0.0f};
    engine::Vector2 enablePos{20.0f, 0.0f};
    engine::Vector2 size0{36.0f, 36.0f};
    engine::Vector2 size1{48.0f, 36.0f};
    engine::Vector3 transScale0{1.0f};
    engine::Vector3 transScale1{1.08f, 1.08f, 1.0f};
    engine::AnimationCurve animScaleFactor = engine::AnimationCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    float switchSpeed = 4.0f;
    engine::Rect rect;
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Image> handleImage;
    bool initialised = false;
    float switchFactor = 0.0f;
    bool switchEnabled = false;

    void Awake() override;
    void Update() override;

    void Enable();
    // Hard: off at once, without the movement.
    void Disable(bool hard);
    void Switch();

private:
    void Setup();
    void Apply(float factor);
};

} // namespace Tarvik
