#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/time/Routine.h"

namespace engine {
class Transform;
}

namespace Tarvik {

// Sweeps a shine stripe (the button's first child) across the button every `interval` seconds.
class ButtonShine : public engine::Component {
public:
    engine::Vector3 pos0{0.0f};
    engine::Vector3 pos1{0.0f};
    float interval = 2.0f; // game time
    float speed = 1.75f;   // factor per second: a sweep takes about 0.57 s
    engine::Ref<engine::Transform> trans;
    float factor = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine ShineCor();
};

} // namespace Tarvik
