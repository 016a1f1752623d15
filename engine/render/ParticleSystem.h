#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Particle.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

// CPU particles in world space, in a pool allocated once (maxParticles); emitting into a full pool
// drops the extra particles. Spread comes from engine::Random, so a seeded run repeats exactly.
//
// Play starts a cycle of `duration` seconds: burstCount particles at its start, emissionRate per
// second through it. A looping system starts the next cycle at once; otherwise emission ends and the
// system stops playing when its last particle has died. Play while playing does nothing (Restart
// starts over). Stop ends emission; live particles still age out. Particles come out of the
// simulation step, so a burst started in a frame appears at that frame's Update. Disabling clears.
class ParticleSystem : public Component {
public:
    explicit ParticleSystem(int maxParticles = 1000);

    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true; // plays whenever the component becomes enabled
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor{1.0f};
    Vector3 gravity{0.0f}; // acceleration in world units per second squared
    float emissionRate = 10.0f;
    int burstCount = 0;
    ParticleShape shape = ParticleShape::cone;
    float shapeRadius = 1.0f;
    float coneAngle = 25.0f; // degrees
    bool useUnscaledTime = false;
    std::shared_ptr<Material> material;

    void Play();
    void Stop();
    void Restart();
    // Removes the live particles; emission goes on if playing.
    void Clear();
    // Emits now, whether playing or not (up to the free capacity).
    void Emit(int count);
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return emitting; }

    int maxParticles() const { return static_cast<int>(pool.size()); }
    int particleCount() const { return alive; }
    std::span<const Particle> particles() const { return {pool.data(), static_cast<size_t>(alive)}; }

    // One step of deltaTime seconds; Update calls it with the frame's game or real time.
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Age(float deltaTime);
    void EmitOverTime(float deltaTime);
    void EmitOne(const Matrix4& placement, const Quaternion& turn);
    void StartPoint(Vector3& position, Vector3& direction) const;

    std::vector<Particle> pool;
    int alive = 0;
    bool playing = false;
    bool emitting = false;
    bool burstPending = false;
    float cycleTime = 0.0f;
    float emissionDebt = 0.0f; // fractional particles carried between steps
};

} // namespace engine
