#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"

#include <memory>

namespace Tarvik {

class GameManager;

// Slides a lot back and forth between two local positions on real time once the run has started,
// switching the colour of its second material near the first end.
class MovingParking : public engine::Component {
public:
    engine::Vector3 pos0{0.0f, 0.0f, 0.0f};
    engine::Vector3 pos1{0.0f, 0.049f, 0.0f};
    float speed = 1.0f; // factor per second of real time
    float factor = 0.0f;
    float targetFactor = 0.0f;
    engine::Ref<engine::Transform> trans;
    std::shared_ptr<engine::Material> myMat;
    engine::Color c0{1.0f};
    engine::Color c1{1.0f};
    bool allowToSetC1 = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Only platforms with the moving flag call this; a lot without it never moves.
    void Init();
    void HandleGameRun();

private:
    void CacheColours();
    void SwitchColour();

    engine::Ref<GameManager> joinedGame;
    bool running = false;
};

} // namespace Tarvik
