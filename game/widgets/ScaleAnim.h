#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace Tarvik {

// Makes an element (a button) breathe between minScale and its own scale, on unscaled time.
class ScaleAnim : public engine::Component {
public:
    float minScale = 0.9f;
    float speed = 1.0f; // factor change per second
    engine::Vector3 s0{1.0f};
    engine::Vector3 s1{1.0f};
    float factor = 0.0f;
    float targetFactor = 0.0f;
    bool initialized = false;

    void Awake() override;
    void Update() override;
    void Enable();
    void Disable();
};

} // namespace Tarvik
