#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {
class Text;
}

namespace Tarvik {

// Fades a text between minAlpha and full white and back, once a second each way, on unscaled time.
class TapToPlayAnim : public engine::Component {
public:
    float minAlpha = 0.33f;
    float speed = 1.0f;
    engine::Ref<engine::Text> text;
    engine::Color c0{1.0f};
    engine::Color c1{1.0f};
    float factor = 0.0f;
    float targetFactor = 0.0f;

    void Start() override;
    void Update() override;
};

} // namespace Tarvik
