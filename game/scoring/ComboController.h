#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Tarvik {

// The combo counter of the launcher's shots. How a combo should grow is not decided yet, so the
// count never rises and the indicator stays hidden; its three animations are ready for that day.
class ComboController : public engine::Component {
public:
    static ComboController* Instance();

    bool showDebug = false;
    engine::Ref<engine::Text> comboTxt;
    engine::Ref<engine::Image> comboBg;
    engine::Ref<engine::Entity> comboParent;
    engine::Vector3 scale0{0.0f}, scale1{1.0f}, scale2{1.2f};
    engine::Color color0{1.0f, 1.0f, 1.0f, 0.0f}, color1{1.0f};
    float speed = 2.0f;
    float animScaleFactor = 1.1f;
    int currentCombo = 0;

    void Start() override;
    void AddCombo();
    void ResetCombo();

    engine::Routine ShowComboIndicator();
    engine::Routine HideComboIndicator();
    engine::Routine AddComboIndicator();

private:
    void Place(const engine::Vector3& scale);
};

} // namespace Tarvik
