/*
 * Enable gathers the child emitters once and starts an endless routine that fires them in turn;
 * Disable stops it. The three lists are filled together and share one index per child.
 */
#include "game/ui/ResultPageParticleController.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"

namespace Tarvik {

void ResultPageParticleController::Enable() {
    // Taken only once, since the routine moves the children and a later reading would store a
    // random spot as the start position.
    if (!collected) {
        collected = true;
        for (int c = 0; c < transform().childCount(); ++c) {
            engine::Transform* child = transform().GetChild(c);
            particlesTrans.push_back(child);
            particlesTransStartPos.push_back(child->localPosition());
            particles.push_back(child->entity().GetComponent<engine::ParticleSystem>());
        }
    }
    entity().SetActive(true);
    // A repeated Enable replaces the running loop, so two never fire side by side.
    if (shooting != 0) StopRoutine(shooting);
    shooting = StartRoutine(ParticlesCor());
}

void ResultPageParticleController::Disable() {
    if (shooting != 0) StopRoutine(shooting);
    shooting = 0;
    entity().SetActive(false);
}

engine::Routine ResultPageParticleController::ParticlesCor() {
    co_await engine::WaitForSecondsRealtime(particleShootDelay);
    // Also keeps the modulo below from dividing by zero.
    if (particles.empty()) {
        engine::Log::Error("[Kelvo] particles.Length==0 !");
        co_return;
    }
    for (size_t i = 0;; i = (i + 1) % particles.size()) {
        // An even x from -6 to 6: the bursts land apart from each other across the view.
        engine::Vector3 at = particlesTransStartPos[i];
        at.x = static_cast<float>(engine::Random::Range(-3, 4) * 2);
        if (engine::Transform* spot = particlesTrans[i].Get()) spot->SetLocalPosition(at);
        if (engine::ParticleSystem* burst = particles[i].Get()) burst->Restart();
        // With the default delay the pause is between 0.25 and 0.75 seconds.
        co_await engine::WaitForSecondsRealtime(particleShootDelay * engine::Random::Range(0.5f, 1.5f));
    }
}

} // namespace Tarvik
