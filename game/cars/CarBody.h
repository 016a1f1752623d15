#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

#include <vector>

namespace Tarvik {

// One interchangeable look of a car (a skin of the car shop): its mesh, wheels, the
// car's capsule while it is shown, an optional stop-light glow and its coin multiplier.
class CarBody : public engine::Component {
public:
    engine::Ref<engine::Transform> bodyTrans;
    std::vector<engine::Ref<engine::Transform>> wheelsTrans;
    float capsuleColliderHeight = 4.0f;
    float capsuleColliderRadius = 1.0f;
    float capsuleColliderCenterZ = 0.0f;
    engine::Ref<engine::Entity> glowObject;
    int myCoinMultiplier = 1;
    engine::Vector3 myStartLocalPos{0.0f};
    engine::Quaternion myStartLocalRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Transform> myStartParent;
    engine::Ref<engine::Transform> trans;
    engine::Ref<engine::Transform> disabledBodyParent;
    bool initialized = false;
    bool bodyEnabled = false;

    void Awake() override;
    // Shown: back under the car where it was made, glow off. Hidden: parked under disabledBodyParent.
    void SetBody(bool setEnabled);

private:
    void RecordStartPlace();
};

} // namespace Tarvik
