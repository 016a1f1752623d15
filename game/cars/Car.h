/*
 * Declares a pooled car whose behaviour is split by `state`, with a separate update helper for
 * each driving phase. The launcher dresses it through SetCarBody, places it with SetInQueue and
 * sends it off with Go, then hears through OnCarPark when the car that took a lot's last place has
 * parked. The fields are public because the launcher and the organiser read `used`, `state` and
 * `placeTrans` directly, so their meaning must hold outside this class too.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"
#include "game/scoring/CoinCollector.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class CapsuleCollider;
}

namespace Tarvik {

class CarBody;

// One pooled car: queued, launched towards its place, drifting in, parked, sent to the
// exit and glided into the next platform's queue. Crashes into enabled trains while driving.
class Car : public engine::Component, public CoinCollector {
public:
    // The organiser's trigger ignores cars in states 1 and 6, and the launcher's count of cars in
    // place leaves out `forward`, so a new state must be checked against both.
    enum class State : std::int32_t {
        forward = 0,
        lerpPositionAndRotationToParkingPlace = 1,
        lerpRotationToExit = 2,
        exitForwardToExitPoint = 3,
        lerpToSpawnPoint = 4,
        lerpToQueuePos = 5,
        lerpToTransformCorutine = 6,
    };

    // The launcher takes a car from the pool only when this is false and the car is not in its
    // queue; a car left true is never picked again.
    bool used = false;
    engine::Ref<engine::Transform> trans;
    // After a crash the launcher hands this place back to the lot, so it must still name the given
    // place at that moment.
    engine::Ref<engine::Transform> placeTrans;
    float startRotateTrigger = 10.0f;
    float speed = 0.0f;
    State state = State::forward;
    float lerpSpeed = 6.0f;
    bool debug = false;
    bool waitForExit = false;
    // The launcher joins only for a lot's last place, and leaves on game over and on continue.
    engine::Event<Car&> OnCarPark;
    engine::Color stopLightOn{1.0f, 0.1f, 0.1f, 1.0f};
    engine::Color stopLightOff{0.35f, 0.05f, 0.05f, 1.0f};
    std::shared_ptr<engine::Material> myStopLightMaterial;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> carParent;
    engine::Ref<engine::CapsuleCollider> carCollider;
    std::vector<CarBody*> carBodys;
    float driftDistance = 4.0f;
    float driftFactor = 20.0f;
    float driftAngleR = 30.0f;
    float driftAngleL = -30.0f;
    engine::Quaternion driftR{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion driftL{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion ident{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion bodyR, bodyL, bodyIdent; // Euler (11, -90, 0), (-11, -90, 0), (0, -90, 0)
    bool bDriftR = false;
    std::string stoplightMaterialName = "CarStoplight";
    CarBody* enabledBody = nullptr;
    std::vector<int> skidmarksID;
    bool showSkidmarks = false;
    float skidmarkIntensity = 0.0f;
    bool enabledStopLight = false;
    bool aimPlace = false;
    engine::Vector3 exitTargetPos{0.0f};
    float exitSpeedAcceleration = 16.0f;
    float exitRotationSpeed = 120.0f;
    engine::Vector3 inQueuePos{0.0f};
    engine::Quaternion inQueueRot{1.0f, 0.0f, 0.0f, 0.0f};
    float lerpToQueueSpeedFactorMultiplier = 1.0f;
    std::array<float, 5> speedMiltiplierByIndex{8.0f, 9.0f, 10.0f, 11.0f, 50.0f};

    Car();

    void Init();
    void SetCarBody(int bodyID);
    // The parameters `placeTrans` and `speed` hide the fields of the same names inside the body.
    void Go(engine::Transform& spawnPointTrans, engine::Transform& placeTrans, float speed);
    void Disable(bool deactivate);
    // Index 0 is the front, at the spawn point; index 2 stands two car distances behind it. Cars
    // moving up come with `force` false and `faster` true, newly added ones the other way round.
    void SetInQueue(const engine::Vector3& pos, const engine::Quaternion& rot, int indexInQueue, bool force,
                    bool faster);
    void GoToExit(engine::Transform& exitPoint, engine::Transform* nextSpawnPoint);
    void AimPlace() { aimPlace = true; }
    // `chunkID` is the platform being joined: an organiser on chunk 2 passes 3.
    void LerpToTransform(engine::Transform& t, int chunkID);
    bool CollectsCoins() const override { return enabled(); }
    int CoinMultiplier() const override;

    void Update() override;
    void OnCollisionEnter(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void LightStopLights();
    void DarkenStopLights(bool force = false);

private:
    void CollectBodies();
    void ShareStopLightMaterial();
    void MoveForward(float dt);
    void UpdateForward(float dt);
    void StartParkingSlide(const engine::Transform& place);
    void UpdateParkingSlide(float dt);
    void Park(const engine::Transform& place);
    void UpdateTurnToExit(float dt);
    void UpdateExitForward(float dt);
    void UpdateQueueGlide(float dt);
    void LeaveSkidmarks(float dt);
    // carParent and body back to straight and level.
    void ResetDriftAndLean();
    void BlendDriftAndLean(const engine::Quaternion& drift, float driftT, const engine::Quaternion& lean,
                           float leanT);
    void SetColliderEnabled(bool value);
    // The target is a Ref taken by value, so the coroutine keeps its own copy across suspensions.
    engine::Routine LerpToTransformCor(engine::Ref<engine::Transform> target, int chunkID);
};

} // namespace Tarvik
