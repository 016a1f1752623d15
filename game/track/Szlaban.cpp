/*
 * Runs a road barrier from two separate inputs: Open and Close only pick a target rotation, while
 * train pieces entering the trigger volume switch the light to red. Update does the gradual work
 * each frame, swinging the arm towards targetRot and turning the light green once the clock
 * reaches timeOfEnableGreen. The arm and the light do not consult each other, so an open arm can
 * stand beside a red light.
 */
#include "game/track/Szlaban.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/Train.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Tarvik {

namespace {

// The arm counts as there within this angle.
constexpr float armToleranceDegrees = 0.1f;

void SetGlow(const engine::Ref<engine::SpriteRenderer>& glow, bool on) {
    if (engine::SpriteRenderer* renderer = glow.Get()) renderer->SetEnabled(on);
}

} // namespace

void Szlaban::Start() {
    isOpen = false;
    targetRot = closedRot;
    // Red is only a starting state: while timeOfEnableGreen still has its default of 0, the first
    // Update turns the light green, unless a train entry has moved that time ahead.
    EnableRed();
    detection = &entity().AddComponent<engine::BoxCollider>();
    detection->isTrigger = true;
    detection->SetCenter(detectionCenter);
    detection->SetSize(detectionSize);
}

void Szlaban::Open() {
    targetRot = openRot;
    isOpen = true;
}

void Szlaban::Close() {
    targetRot = closedRot;
    isOpen = false;
}

bool Szlaban::IsGreen() const {
    const engine::SpriteRenderer* green = glowGreen.Get();
    return green && green->enabled();
}

void Szlaban::EnableRed() {
    if (!IsGreen()) return;
    SetGlow(glowRed, true);
    SetGlow(glowRedCenter, true);
    SetGlow(glowGreen, false);
    SetGlow(glowGreenCenter, false);
}

void Szlaban::EnableGreen() {
    if (IsGreen()) return;
    SetGlow(glowRed, false);
    SetGlow(glowRedCenter, false);
    SetGlow(glowGreen, true);
    SetGlow(glowGreenCenter, true);
}

void Szlaban::Update() {
    MoveArm();
    if (timeOfEnableGreen <= world().clock().realtimeSinceStartup()) EnableGreen();
    if (debugInUpdate) LogState();
}

// Opening eases out fast; shutting swings at a steady rate.
void Szlaban::MoveArm() {
    engine::Transform* arm = joint.Get();
    if (!arm || engine::QuaternionMath::Angle(arm->rotation(), targetRot) <= armToleranceDegrees) return;
    const float dt = world().clock().unscaledDeltaTime();
    // At 0.02 s a frame, opening covers 0.02 * 14 = 0.28 of the remaining turn, and the cap at 1
    // keeps a long frame from passing the target. Closing turns 0.02 * 180 = 3.6 degrees.
    if (isOpen)
        arm->SetLocalRotation(
            engine::QuaternionMath::Nlerp(arm->localRotation(), targetRot, std::min(1.0f, dt * openSpeed)));
    else
        arm->SetLocalRotation(
            engine::QuaternionMath::RotateTowards(arm->localRotation(), targetRot, dt * closeSpeed));
}

void Szlaban::LogState() const {
    const engine::Clock& clock = world().clock();
    std::ostringstream line;
    line << "Szlaban ::: IsGreen = " << (IsGreen() ? "True" : "False")
         << ", timeOfEnableGreen = " << timeOfEnableGreen
         << ", realtimeSinceStartup = " << clock.realtimeSinceStartup()
         << ", timeScale = " << clock.timeScale();
    engine::Log::Error(line.str());
}

// Every piece pushes green back, so the light turns green a delay after the last piece entered; the
// delay for the next entry shrinks with the speed of the train that just came.
void Szlaban::OnTriggerEnter(engine::Collider& other) {
    if (debug) engine::Log::Error("Szlaban ::: OnTriggerEnter " + other.entity().name());
    const Train* train = other.entity().GetComponentInParent<Train>();
    if (!train) return;
    EnableRed();
    timeOfEnableGreen = world().clock().realtimeSinceStartup() + backToGreenDelay;
    // The sign of the speed does not matter: -90 gives 0.75 - 0.45 = 0.30 s, and from 130 upwards
    // the floor of 0.1 s holds.
    backToGreenDelay = std::max(0.1f, 0.75f - 0.005f * std::fabs(train->speed));
}

} // namespace Tarvik
