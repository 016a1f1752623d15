#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {
class Collider;
class MeshRenderer;
class TextMesh;
} // namespace engine

namespace Tarvik {

// One pooled coin: a one-coin on a coin place or a parking place, or a ten-coin riding behind a
// train. A car driving through it collects it: "+N" rises towards the camera, the coin flashes
// white and vanishes, and the coin sound climbs in pitch while pick-ups follow quickly.
//
// The entity's first child is the model (one-coin mesh, then ten-coin mesh, each with a white copy
// as its only child), the second the caption.
class Coin : public engine::Component {
public:
    engine::Ref<engine::Collider> coll;
    engine::Ref<engine::Transform> trans;
    engine::Ref<engine::Transform> fbxTrans;
    engine::Ref<engine::Transform> txtTrans;
    engine::Ref<engine::TextMesh> txtMesh;
    engine::Ref<engine::MeshRenderer> x1FbxMesh;
    engine::Ref<engine::MeshRenderer> x10FbxMesh;
    engine::Ref<engine::MeshRenderer> x1WhiteFbxMesh;
    engine::Ref<engine::MeshRenderer> x10WhiteFbxMesh;
    std::shared_ptr<engine::Material> whiteMeshMaterial;
    engine::Color white0{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Color white1{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::Transform> mainCameraTrans;
    engine::Vector3 rotSpeed{0.0f, 90.0f, 0.0f};
    engine::Vector3 txtTransStartLocalPos{0.0f};
    engine::Color txtMeshStartColor{1.0f};
    bool used = false;
    int chunkID = 0;
    bool x10 = false;
    bool awaked = false;
    engine::Ref<engine::Transform> transformToTrack;

    // The pitch ramp is shared by every coin.
    static float coinSoundPitch;
    static float lastPickupTime;
    // Pick-ups in a quick row so far; their captions stop at staggered heights, not in one pile.
    static int pickupStreak;
    static constexpr float staggerHeight = 4.5f;

    static constexpr float riseSpeed = 12.0f;
    static constexpr float riseHeight = 13.0f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Init(const engine::Vector3& pos, float rotY, bool _x10, int _chunkID);
    // At the marker, with a random heading, following it from then on.
    void Init(engine::Transform& transToTrack, bool _x10, int _chunkID);
    void PickUp(int carMultiplier);
    void Hide();
    // Its pickup caption is still on screen.
    bool ShowsPickUp() const { return pickUpPhase != PickUpPhase::none; }

private:
    void SetUp();
    engine::MeshRenderer* ColouredMesh() const { return (x10 ? x10FbxMesh : x1FbxMesh).Get(); }
    engine::MeshRenderer* WhiteMesh() const { return (x10 ? x10WhiteFbxMesh : x1WhiteFbxMesh).Get(); }
    // The pick-up runs as phases of the coin's own frame step rather than as a routine: a pick-up
    // then costs no routine frame, and the coin updates every frame anyway.
    enum class PickUpPhase { none, flash, fade };
    void StartPickUp();
    void StepPickUp(float dt);
    void RaiseCaption(float dt);
    void EndPickUp();

    PickUpPhase pickUpPhase = PickUpPhase::none;
    float captionTop = 0.0f;
    float whiteFade = -1.0f;
    bool steppedThisFrame = false;
};

} // namespace Tarvik
