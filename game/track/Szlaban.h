#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class BoxCollider;
class Collider;
} // namespace engine

namespace Tarvik {

// The crossing barrier where the road meets the rails: an arm the launcher opens and shuts, and a
// red/green light that a detection volume over the rails turns red while train pieces pass. All its
// timing is real time, so it goes on at time scale 0.
class Szlaban : public engine::Component {
public:
    engine::Ref<engine::Transform> joint;
    engine::Ref<engine::SpriteRenderer> glowRed;
    engine::Ref<engine::SpriteRenderer> glowGreen;
    engine::Ref<engine::SpriteRenderer> glowRedCenter;
    engine::Ref<engine::SpriteRenderer> glowGreenCenter;
    engine::Quaternion closedRot = engine::QuaternionMath::Euler(0.0f, 0.0f, 0.0f);
    engine::Quaternion openRot = engine::QuaternionMath::Euler(0.0f, -90.0f, 0.0f);
    engine::Quaternion targetRot = engine::QuaternionIdentity;
    float openSpeed = 14.0f;   // blend rate per second while opening
    float closeSpeed = 180.0f; // degrees per second while shutting
    bool isOpen = false;
    float backToGreenDelay = 0.25f; // used by the next train entry
    bool debug = false;
    bool debugInUpdate = false;
    float timeOfEnableGreen = 0.0f; // real time

    static constexpr engine::Vector3 detectionCenter{0.0f, 3.0f, -5.0f};
    static constexpr engine::Vector3 detectionSize{10.0f, 5.0f, 10.0f};

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Open();
    void Close();
    // The light is green exactly while the green glow is enabled.
    bool IsGreen() const;
    void EnableRed();
    void EnableGreen();

    engine::BoxCollider* detectionVolume() const { return detection; }

private:
    void MoveArm();
    void LogState() const;

    engine::BoxCollider* detection = nullptr; // on this entity, lives as long as the barrier
};

} // namespace Tarvik
