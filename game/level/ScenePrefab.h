#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

namespace Tarvik {

// One link of a level's chain of platforms; the next link attaches at endTrans.
class ScenePrefab : public engine::Component {
public:
    // Where the first link of every level stands.
    static constexpr float firstLinkYaw = 134.0f;
    static engine::Vector3 FirstLinkPosition() { return {0.0f, -63.0f, 80.0f}; }

    engine::Ref<engine::Transform> endTrans;
    engine::Ref<engine::Transform> trans;

    engine::Transform& Trans();

    // The first link stands at a fixed spot; every later one where the previous one ends.
    void Init(ScenePrefab* prevPrefab);
    void Hide();
};

} // namespace Tarvik
