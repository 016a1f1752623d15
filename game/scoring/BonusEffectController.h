#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/curves/AnimationCurve.h"
#include "engine/math/MathTypes.h"

#include <vector>

namespace Tarvik {

// A banner whose parts sweep across the screen from left to right, each along its own curve.
// Nothing in the game flow shows it yet, so it waits off screen, switched off.
class BonusEffectController : public engine::Component {
public:
    static BonusEffectController* Instance();

    std::vector<engine::Ref<engine::Transform>> childs;
    float speed = 1.0f;
    std::vector<engine::AnimationCurve> anims;
    std::vector<engine::Vector3> posR;
    std::vector<engine::Vector3> posL;
    float factor = 0.0f;

    void Start() override;
    void Update() override;
    void Show();

private:
    // Places every part at its left spot, clear of the canvas as it is now, and switches it off.
    void Park();
    float ParkingReach(const engine::Transform& part) const;
};

} // namespace Tarvik
