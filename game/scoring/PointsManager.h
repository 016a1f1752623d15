#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/curves/AnimationCurve.h"
#include "engine/math/MathTypes.h"

namespace engine {
class Text;
}

namespace Tarvik {

class LevelManager;

// The level's points on the gameplay screen; the number pops each time a point is added. Points
// carry over from platform to platform and start again with a new level.
class PointsManager : public engine::Component {
public:
    static PointsManager* Instance();

    engine::AnimationCurve animCurve;
    engine::Ref<engine::Text> pointTxt;
    engine::Ref<engine::Transform> pointTxtTrans;
    engine::Vector3 scale0{1.0f};
    engine::Vector3 scale1{2.0f};
    int points = 0;
    float factor = 0.0f;
    float speed = 1.5f;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void AddPoint();
    void HandleLevelStartLoading();

private:
    void SetDisplay(int value, bool empty);
    engine::Ref<LevelManager> joinedLevels;
};

} // namespace Tarvik
