#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Tarvik {

// The near-miss caption of the gameplay screen: it rises and grows, then its plate and its text
// fade out while it changes size once more.
class NearMissTxtAnim : public engine::Component {
public:
    engine::Ref<engine::Transform> trans;
    float lerpFactor = 0.0f;
    float speed = 1.2f;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;
    engine::Color imageC0{0.0f}, imageC1{1.0f};
    engine::Color textC0{0.0f}, textC1{1.0f};
    engine::Vector3 showPos0{0.0f};
    engine::Vector3 showPos1{0.0f};
    float deltaY = 800.0f;
    engine::Vector3 scale0{1.0f}, scale1{1.0f}, scale2{1.0f};

    void Init();
    // From the start again, wherever it was.
    void Show();
    void Update() override;
};

} // namespace Tarvik
