/*
 * Simulates particles in a fixed pool whose first `alive` entries are the live ones. Update passes
 * the frame time to Simulate, which ages the live particles, then emits new ones, then checks
 * whether a finished system can stop. Play and Stop only set flags and timers, so emission over
 * time happens inside the step, while Emit adds particles at once.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Shorter cycles would let a looping system spin without time passing.
constexpr float kShortestCycle = 0.01f;
} // namespace

// A negative capacity becomes an empty pool; cast directly to size_t, it would be enormous.
ParticleSystem::ParticleSystem(int maxParticles) : pool(static_cast<size_t>(std::max(maxParticles, 0))) {}

void ParticleSystem::Play() {
    if (playing) return;
    playing = emitting = burstPending = true;
    cycleTime = 0.0f;
    emissionDebt = 0.0f;
}

void ParticleSystem::Stop() { playing = emitting = burstPending = false; }

void ParticleSystem::Restart() {
    // Without Stop, Play would return early on a system that is already playing.
    Stop();
    Clear();
    Play();
}

void ParticleSystem::Clear() { alive = 0; }

void ParticleSystem::Emit(int count) {
    // Guarantees a free slot for each EmitOne call, which does not check for one.
    count = std::min(count, maxParticles() - alive);
    if (count <= 0) return;
    const Matrix4& placement = transform().localToWorldMatrix();
    Quaternion turn = transform().rotation();
    for (int i = 0; i < count; ++i) EmitOne(placement, turn);
}

void ParticleSystem::EmitOne(const Matrix4& placement, const Quaternion& turn) {
    Vector3 localPosition, localDirection;
    StartPoint(localPosition, localDirection);
    Particle& p = pool[static_cast<size_t>(alive++)];
    p.position = Vector3(placement * glm::vec4(localPosition, 1.0f));
    // Only the rotation is applied, so the entity's scale changes where particles start but not
    // their speed.
    p.velocity = turn * localDirection * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.remainingLifetime = p.startLifetime = startLifetime;
}

// A start point and unit direction in the entity's space.
void ParticleSystem::StartPoint(Vector3& position, Vector3& direction) const {
    float around = Random::Range(0.0f, 2.0f * Mathf::PI);
    if (shape == ParticleShape::sphere) {
        float z = Random::Range(-1.0f, 1.0f);
        float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {ring * std::cos(around), ring * std::sin(around), z};
        // The cube root spreads particles evenly by volume: a random 0.125 gives half the radius,
        // and that inner ball holds an eighth of the volume.
        position = direction * (shapeRadius * std::cbrt(Random::Value()));
        return;
    }
    // Uniform over the disc; the farther out, the more the direction leans outwards.
    float share = std::sqrt(Random::Value());
    position = Vector3(std::cos(around), std::sin(around), 0.0f) * (shapeRadius * share);
    // Halfway out, a 25 degree cone leans 12.5 degrees. With zero radius all start at one point,
    // so a separate random value sets the lean.
    float lean = coneAngle * Mathf::Deg2Rad * (shapeRadius > 0.0f ? share : Random::Value());
    direction = {std::sin(lean) * std::cos(around), std::sin(lean) * std::sin(around), std::cos(lean)};
}

void ParticleSystem::Simulate(float deltaTime) {
    // Ageing comes first, so particles emitted in this step keep their full lifetime and start
    // position.
    Age(deltaTime);
    if (emitting) EmitOverTime(deltaTime);
    if (playing && !emitting && alive == 0) playing = false;
}

// Particles that die are replaced by the last live one: order is not kept, nothing moves in memory.
void ParticleSystem::Age(float deltaTime) {
    for (int i = 0; i < alive;) {
        Particle& p = pool[static_cast<size_t>(i)];
        p.remainingLifetime -= deltaTime;
        if (p.remainingLifetime <= 0.0f) {
            p = pool[static_cast<size_t>(--alive)];
            // The index stays put, so the particle just moved into this slot is aged too.
            continue;
        }
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        ++i;
    }
}

void ParticleSystem::EmitOverTime(float deltaTime) {
    float cycle = std::max(duration, kShortestCycle);
    float left = deltaTime;
    while (emitting) {
        if (burstPending) {
            burstPending = false;
            Emit(burstCount);
        }
        // Stops at the cycle's end; the rest of the step goes to the next cycle if looping.
        float step = std::min(left, cycle - cycleTime);
        emissionDebt += emissionRate * step;
        // At rate 10, a step of 0.25 s gives 2.5: two come out and 0.5 carries over. Particles
        // refused by a full pool are not owed later.
        int count = static_cast<int>(emissionDebt);
        emissionDebt -= static_cast<float>(count);
        Emit(count);
        cycleTime += step;
        left -= step;
        if (cycleTime < cycle) break;
        cycleTime = 0.0f;
        if (looping)
            burstPending = true;
        else
            emitting = false;
        // A step ending exactly on the boundary leaves the next burst pending until the following
        // step.
        if (left <= 0.0f) break;
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    const Clock& clock = world().clock();
    Simulate(useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

} // namespace engine
