/*
 * Takes one car from the queue to its parking place and out to the exit. Go, GoToExit, SetInQueue
 * and LerpToTransform each choose a state, and Update runs the step that belongs to it; the glide
 * to another platform runs as a routine instead. Driving forward turns into the parking slide near
 * the place, and the slide ends in Park, which switches the component off until GoToExit wakes it.
 * A hit by a train while driving forward ends the game. Init has to come before the rest, since it
 * finds the collider and the bodies that SetCarBody chooses from.
 */
#include "game/cars/Car.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/CarBody.h"
#include "game/cars/CarsCannon.h"
#include "game/cars/Skidmarks.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/presentation/ExplosionManager.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/CoinsController.h"
#include "game/scoring/NearMissAnimManager.h"
#include "game/track/Train.h"

#include <algorithm>

namespace Tarvik {

namespace Q = engine::QuaternionMath;
namespace V = engine::VectorMath;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The slide covers a share of the remaining distance each frame and would not arrive by itself, so
// within this distance the car is snapped into place.
constexpr float parkDistance = 0.03f;
constexpr float aimTurnSpeed = 60.0f;   // degrees per second
constexpr float exitFacedAngle = 0.25f; // degrees
constexpr float glideSpeed = 25.0f;     // units, and degrees per angle, per second
constexpr float handOverDistance = 0.1f;
constexpr float skidStartIntensity = 0.1f;
constexpr float skidIntensityRate = 6.0f; // per second: full opacity within 0.15 s

// Without a cannon this is 0, and an exiting car then starts at speed 0 and gains none, because
// the tests against it fail.
float LauncherCarsSpeed() {
    CarsCannon* cannon = CarsCannon::Instance();
    return cannon ? cannon->carsSpeed : 0.0f;
}

} // namespace

// The turn of -90 degrees common to all three is the pose a body rests in; bodyR and bodyL add 11
// degrees of lean to either side of it.
Car::Car()
    : bodyR(Q::Euler(11.0f, -90.0f, 0.0f)), bodyL(Q::Euler(-11.0f, -90.0f, 0.0f)),
      bodyIdent(Q::Euler(0.0f, -90.0f, 0.0f)) {}

void Car::Init() {
    trans = &transform();
    carCollider = entity().GetComponent<engine::CapsuleCollider>();
    // Worked out once from the angles, so changing driftAngleR or driftAngleL after Init has no
    // effect on the slide.
    driftR = Q::Euler(0.0f, driftAngleR, 0.0f);
    driftL = Q::Euler(0.0f, driftAngleL, 0.0f);
    CollectBodies();
    ShareStopLightMaterial();
    showSkidmarks = false;
}

// The position in this list is the id SetCarBody takes. Children without a CarBody are skipped and
// get no number: if only children 0 and 2 have one, their ids are 0 and 1.
void Car::CollectBodies() {
    carBodys.clear();
    engine::Transform* bodies = body.Get();
    if (!bodies) return;
    for (int i = 0; i < bodies->childCount(); ++i)
        if (CarBody* carBody = bodies->GetChild(i)->entity().GetComponent<CarBody>())
            carBodys.push_back(carBody);
}

// The first stop-light slot found gets a material of its own; every other stop-light slot of every
// body is pointed at it, so one colour change lights whichever body is shown.
void Car::ShareStopLightMaterial() {
    for (CarBody* carBody : carBodys) {
        engine::Transform* mesh = carBody->bodyTrans.Get();
        auto* renderer = mesh ? mesh->entity().GetComponent<engine::MeshRenderer>() : nullptr;
        if (!renderer) continue;
        for (size_t slot = 0; slot < renderer->materials.size(); ++slot) {
            const auto& material = renderer->materials[slot];
            // A part of the name is enough, so a material whose name carries a suffix is found
            // too.
            if (!material || material->name.find(stoplightMaterialName) == std::string::npos) continue;
            if (!myStopLightMaterial)
                myStopLightMaterial = renderer->MaterialInstance(slot);
            else
                renderer->materials[slot] = myStopLightMaterial;
        }
    }
}

// Every body is told whether it is the chosen one, which hides the others. If none ends up
// enabled, enabledBody stays null; the lights and skid marks are then skipped and the coin
// multiplier is 1.
void Car::SetCarBody(int bodyID) {
    enabledBody = nullptr;
    for (size_t i = 0; i < carBodys.size(); ++i) {
        carBodys[i]->SetBody(static_cast<int>(i) == bodyID);
        if (carBodys[i]->bodyEnabled) enabledBody = carBodys[i];
    }
    if (!enabledBody) {
        skidmarksID.clear();
        return;
    }
    // One entry per wheel, holding the id of its latest mark; -1 means there is no mark to
    // continue from.
    skidmarksID.assign(enabledBody->wheelsTrans.size(), -1);
    if (engine::CapsuleCollider* capsule = carCollider.Get()) {
        capsule->SetCenter({0.0f, 0.0f, enabledBody->capsuleColliderCenterZ});
        capsule->SetRadius(enabledBody->capsuleColliderRadius);
        capsule->SetHeight(enabledBody->capsuleColliderHeight);
    }
}

// Launches the car from where it stands: only the rotation is taken from the spawn point. It
// drives straight unless aimPlace is set again afterwards.
void Car::Go(engine::Transform& spawnPointTrans, engine::Transform& place, float newSpeed) {
    placeTrans = &place;
    speed = newSpeed;
    aimPlace = false;
    used = true;
    transform().SetRotation(spawnPointTrans.rotation());
    state = State::forward;
    showSkidmarks = false;
    DarkenStopLights();
    ResetDriftAndLean();
    // Disable and LerpToTransform switch the collider off and SetInQueue leaves it that way, so it
    // must be switched on here for trains to hit the car.
    SetColliderEnabled(true);
    SetEnabled(true);
    entity().SetActive(true);
}

// With deactivate false the car stays visible but no longer updates or collides.
void Car::Disable(bool deactivate) {
    if (deactivate) entity().SetActive(false);
    showSkidmarks = false;
    DarkenStopLights();
    SetEnabled(false);
    used = false;
    waitForExit = false;
    SetColliderEnabled(false);
}

void Car::SetInQueue(const Vector3& pos, const Quaternion& rot, int indexInQueue, bool force, bool faster) {
    // Has to be read before SetEnabled(true) below, or every car would seem to have been running
    // and none would be placed directly.
    const bool wasRunning = enabled();
    const int last = static_cast<int>(speedMiltiplierByIndex.size()) - 1;
    // Places beyond the end of the table use its last factor. The table needs at least one entry,
    // since the lower bound 0 must not exceed last.
    const float factor = speedMiltiplierByIndex[static_cast<size_t>(std::clamp(indexInQueue, 0, last))];
    lerpToQueueSpeedFactorMultiplier = faster ? 2.0f * factor : factor;
    inQueuePos = pos;
    inQueueRot = rot;
    state = State::lerpToQueuePos;
    showSkidmarks = false;
    LightStopLights();
    ResetDriftAndLean();
    // A car that stood still has nowhere to glide from.
    if (force || !wasRunning) transform().SetPositionAndRotation(pos, rot);
    SetEnabled(true);
    entity().SetActive(true);
}

// Starts at 2 percent of the launcher's speed, for example 1 when that is 50, and gains speed
// while turning. The exit's position is copied once, so a later move of the exit point is not
// followed.
void Car::GoToExit(engine::Transform& exitPoint, engine::Transform* /*nextSpawnPoint*/) {
    used = false;
    waitForExit = false;
    placeTrans = &exitPoint;
    speed = 0.02f * LauncherCarsSpeed();
    state = State::lerpRotationToExit;
    DarkenStopLights();
    showSkidmarks = false;
    exitTargetPos = exitPoint.position();
    exitRotationSpeed = 120.0f;
    // Park switched the component off; without this the car would stay in its place.
    SetEnabled(true);
}

// Earlier routines are stopped so that two glides cannot pull the car toward different targets in
// the same frame.
void Car::LerpToTransform(engine::Transform& t, int chunkID) {
    SetColliderEnabled(false);
    state = State::lerpToTransformCorutine;
    StopAllRoutines();
    StartRoutine(LerpToTransformCor(engine::Ref<engine::Transform>(t), chunkID));
}

engine::Routine Car::LerpToTransformCor(engine::Ref<engine::Transform> target, int chunkID) {
    while (engine::Transform* t = target.Get()) {
        // One step serves both units and degrees: a 0.02 s frame moves the car by up to 0.5 units
        // and turns each angle by up to 0.5 degrees. Unscaled time keeps the glide going while
        // game time is slowed.
        const float step = glideSpeed * world().clock().unscaledDeltaTime();
        // Angle by angle, without wrapping: a turn across 0/360 goes the long way round.
        Vector3 angles = Q::EulerAngles(transform().rotation());
        const Vector3 goal = Q::EulerAngles(t->rotation());
        for (int axis = 0; axis < 3; ++axis)
            angles[axis] = engine::Mathf::MoveTowards(angles[axis], goal[axis], step);
        transform().SetPositionAndRotation(V::MoveTowards(transform().position(), t->position(), step),
                                           Q::Euler(angles));
        co_await engine::NextFrame();
        // During the wait, another call may have given the car a new state, or the target may have
        // gone. Handing it over then would put a car into the queue that is already doing
        // something else.
        if (state != State::lerpToTransformCorutine || !target) co_return;
        // Only the distance counts, so a car can be handed over with part of its turn still to do.
        if (V::Distance(transform().position(), target->position()) < handOverDistance) {
            if (CarsCannon* cannon = CarsCannon::Instance()) cannon->AddToNextQueue(*this, chunkID);
            co_return;
        }
    }
}

int Car::CoinMultiplier() const { return enabledBody ? enabledBody->myCoinMultiplier : 1; }

// Driving, parking and leaving run on game time, the queue glide on unscaled time, so the queue
// still closes up when the game clock is slowed.
void Car::Update() {
    const float dt = world().clock().deltaTime();
    switch (state) {
    case State::forward: UpdateForward(dt); break;
    case State::lerpPositionAndRotationToParkingPlace: UpdateParkingSlide(dt); break;
    case State::lerpRotationToExit: UpdateTurnToExit(dt); break;
    case State::exitForwardToExitPoint: UpdateExitForward(dt); break;
    case State::lerpToQueuePos: UpdateQueueGlide(world().clock().unscaledDeltaTime()); break;
    case State::lerpToSpawnPoint:
    case State::lerpToTransformCorutine: break; // the glide routine moves the car
    }
    // Tested after the step, because that step may just have parked the car and ended its marks.
    if (showSkidmarks && enabled()) LeaveSkidmarks(dt);
}

void Car::MoveForward(float dt) {
    transform().SetPosition(transform().position() + transform().forward() * (speed * dt));
}

void Car::UpdateForward(float dt) {
    MoveForward(dt);
    const engine::Transform* place = placeTrans.Get();
    if (!place) return;
    // The distance is tested once a frame, so the trigger must be wide compared with the way
    // driven in between: at 60 units per second and 30 frames per second that is 2 units.
    if (V::Distance(transform().position(), place->position()) < startRotateTrigger) {
        StartParkingSlide(*place);
    } else if (aimPlace) {
        const Quaternion look = Q::LookRotation(place->position() - transform().position());
        transform().SetRotation(Q::RotateTowards(transform().rotation(), look, aimTurnSpeed * dt));
    }
}

void Car::StartParkingSlide(const engine::Transform& place) {
    state = State::lerpPositionAndRotationToParkingPlace;
    LightStopLights();
    showSkidmarks = true;
    skidmarkIntensity = skidStartIntensity;
    // Without this, the first mark of the new slide would be joined to the last one of an earlier
    // slide.
    std::fill(skidmarksID.begin(), skidmarksID.end(), -1);
    // Positive when the place faces toward the car's right. With the car's right along +x, a place
    // facing +x gives 1 and a drift to the right. It is decided once, since the two directions
    // line up as the slide goes on.
    bDriftR = glm::dot(transform().right(), place.forward()) > 0.0f;
    if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance())
        sfx->PlaySound(FallingBallSfxManager::ClipType::carDrift, engine::Random::Range(0.3f, 0.4f), 1.0f);
}

// Each frame covers the share t of what is left of the way and the turn. With t at 0.1, a car 1
// unit away comes within the parking distance of 0.03 after 34 frames.
void Car::UpdateParkingSlide(float dt) {
    const engine::Transform* place = placeTrans.Get();
    if (!place) return;
    const float t = dt * lerpSpeed;
    const Vector3 position = V::Lerp(transform().position(), place->position(), t);
    transform().SetPositionAndRotation(position, Q::Nlerp(transform().rotation(), place->rotation(), t));
    const float distance = V::Distance(position, place->position());
    // Far out the car swings into its drift and lean; closer in both ease back to rest, the drift
    // at half the rate of the lean, until the car is near enough to park.
    if (distance > driftDistance)
        BlendDriftAndLean(bDriftR ? driftR : driftL, dt * driftFactor, bDriftR ? bodyR : bodyL,
                          dt * driftFactor);
    else if (distance < parkDistance)
        Park(*place);
    else
        BlendDriftAndLean(ident, dt * driftFactor * 0.5f, bodyIdent, dt * driftFactor);
}

void Car::Park(const engine::Transform& place) {
    transform().SetPositionAndRotation(place.position(), place.rotation());
    // The easing may not have finished by now, so what is left of drift and lean is removed at
    // once.
    ResetDriftAndLean();
    SetEnabled(false);
    waitForExit = true;
    showSkidmarks = false;
    DarkenStopLights();
    // Raised last, so listeners find the car fully parked, and one that calls GoToExit at once
    // does not have its changes overwritten here.
    OnCarPark.Raise(*this);
}

void Car::UpdateTurnToExit(float dt) {
    // The car gains speed at a fifth of the exit acceleration and only up to a tenth of the
    // launcher's speed, which keeps the turn tight: 5 units per second at 120 degrees per second
    // makes a circle of about 2.4 units radius.
    if (speed < 0.1f * LauncherCarsSpeed()) speed += dt * exitSpeedAcceleration * 0.2f;
    const Quaternion look = Q::LookRotation(exitTargetPos - transform().position());
    transform().SetRotation(Q::RotateTowards(transform().rotation(), look, exitRotationSpeed * dt));
    MoveForward(dt);
    if (Q::Angle(transform().rotation(), look) < exitFacedAngle) {
        // The next state no longer steers, so the small remaining angle is removed here; otherwise
        // the car would drift off its line over a long way.
        transform().SetRotation(look);
        state = State::exitForwardToExitPoint;
    }
}

// Nothing here stops the car at the exit point: it drives on along its heading until another call,
// such as Disable or SetInQueue, ends this.
void Car::UpdateExitForward(float dt) {
    if (speed < LauncherCarsSpeed()) speed += dt * exitSpeedAcceleration;
    MoveForward(dt);
}

void Car::UpdateQueueGlide(float dt) {
    const float distance = V::Distance(transform().position(), inQueuePos);
    // Far away the car moves at constant speed, within 10 units it slows down with the distance.
    // At 10 units the slowing part moves at 10 * lerpSpeed, so the change is smooth when the
    // multiplier is about 10. Within 0.1 it stands still but stays enabled, so that the next
    // SetInQueue lets it glide on instead of jumping.
    if (distance > 10.0f) {
        const Vector3 position = V::MoveTowards(transform().position(), inQueuePos,
                                                dt * lerpSpeed * lerpToQueueSpeedFactorMultiplier);
        transform().SetPositionAndRotation(
            position, Q::Nlerp(transform().rotation(), inQueueRot, dt * lerpSpeed * 6.0f));
    } else if (distance > 0.1f) {
        if (distance < 1.33f) LightStopLights();
        const Vector3 position = V::Lerp(transform().position(), inQueuePos, dt * lerpSpeed);
        transform().SetPositionAndRotation(
            position, Q::Nlerp(transform().rotation(), inQueueRot, dt * lerpSpeed * 2.0f));
    }
}

void Car::LeaveSkidmarks(float dt) {
    if (!enabledBody) return;
    if (Skidmarks* marks = Skidmarks::Instance()) {
        // The id returned for each wheel goes into its next call, which links the marks into one
        // strip per wheel.
        const auto& wheels = enabledBody->wheelsTrans;
        for (size_t i = 0; i < wheels.size() && i < skidmarksID.size(); ++i)
            if (const engine::Transform* wheel = wheels[i].Get())
                skidmarksID[i] = marks->AddSkidMark(wheel->position(), skidmarkIntensity, skidmarksID[i]);
    }
    // Raised after the marks are laid, so the first ones have the starting intensity and the strip
    // fades in.
    if (skidmarkIntensity < 1.0f) skidmarkIntensity += dt * skidIntensityRate;
}

void Car::ResetDriftAndLean() {
    if (engine::Transform* parent = carParent.Get()) parent->SetLocalRotation(ident);
    if (engine::Transform* bodies = body.Get()) bodies->SetLocalRotation(bodyIdent);
}

// The drift turns carParent and the lean turns body, both as local rotations, so neither disturbs
// the car's own transform, which follows the path.
void Car::BlendDriftAndLean(const Quaternion& drift, float driftT, const Quaternion& lean, float leanT) {
    if (engine::Transform* parent = carParent.Get())
        parent->SetLocalRotation(Q::Nlerp(parent->localRotation(), drift, driftT));
    if (engine::Transform* bodies = body.Get())
        bodies->SetLocalRotation(Q::Nlerp(bodies->localRotation(), lean, leanT));
}

void Car::SetColliderEnabled(bool value) {
    if (engine::CapsuleCollider* capsule = carCollider.Get()) capsule->SetEnabled(value);
}

// Does nothing when the lights are already on, so the queue glide can call it every frame. Without
// a body the flag stays off, and a later call can still light them.
void Car::LightStopLights() {
    if (!enabledBody || enabledStopLight) return;
    enabledStopLight = true;
    if (engine::Entity* glow = enabledBody->glowObject.Get()) glow->SetActive(true);
    if (myStopLightMaterial) myStopLightMaterial->SetColor(stopLightOn);
}

// force skips the test for lights that are already out, to set glow and colour again; it does not
// replace a missing body.
void Car::DarkenStopLights(bool force) {
    if (!enabledBody || (!enabledStopLight && !force)) return;
    enabledStopLight = false;
    if (engine::Entity* glow = enabledBody->glowObject.Get()) glow->SetActive(false);
    if (myStopLightMaterial) myStopLightMaterial->SetColor(stopLightOff);
}

// Only a car driving to its place reacts to trains: parked, queued and leaving cars do not.
void Car::OnCollisionEnter(engine::Collider& other) {
    if (state != State::forward) return;
    // The collider that was hit may belong to a part of the train, so the Train is looked for up
    // through the parents.
    const Train* train = other.entity().GetComponentInParent<Train>();
    if (!train || !train->enabledTrain) return;
    // Hides the car without moving it, so the explosion and the caption search below still use the
    // place of the crash.
    Disable(true);
    if (ExplosionManager* explosions = ExplosionManager::Instance())
        explosions->ShowExplosion(transform().position(), 1.0f);
    if (GameManager* game = GameManager::Instance()) game->GameOver();
    if (NearMissAnimManager* nearMiss = NearMissAnimManager::Instance()) {
        // OnTriggerEnter may already have announced a near miss for this car, which the crash
        // makes untrue.
        nearMiss->WithdrawNearMiss(this);
        nearMiss->HideAllForCrash();
    }
    // One cache for all cars, since it is static.
    static engine::Ref<CoinsController> coinsCache;
    if (CoinsController* coins = FindQuietly(coinsCache)) coins->HideCaptionsNear(transform().position(), 12.0f);
    if (CarsCannon* cannon = CarsCannon::Instance()) cannon->CarCrashed(*this);
}

void Car::OnTriggerEnter(engine::Collider& other) {
    // The same conditions as for a crash, but for touching a trigger volume: a car counts as
    // nearly hit only while driving forward and only by an enabled train.
    if (state != State::forward) return;
    const Train* train = other.entity().GetComponentInParent<Train>();
    if (!train || !train->enabledTrain) return;
    if (NearMissAnimManager* nearMiss = NearMissAnimManager::Instance()) nearMiss->ShowNearMiss(this);
}

} // namespace Tarvik
