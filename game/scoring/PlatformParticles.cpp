/*
 * Switches a platform's effects on in random order, 0.2 seconds of real time apart, with one
 * firework sound at the start. Awake hides the children and lists them, so it has to run before
 * ShowParticles. An effect's own active flag is the only record that it has been used, and nothing
 * here switches it off again.
 */
#include "game/scoring/PlatformParticles.h"

#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "game/core/LevelManager.h"
#include "game/presentation/FallingBallSfxManager.h"

namespace Tarvik {

void PlatformParticles::Awake() {
    particlesObjs.clear();
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::Entity& effect = transform().GetChild(i)->entity();
        effect.SetActive(false);
        particlesObjs.emplace_back(effect);
    }
}

void PlatformParticles::ShowParticles() {
    using Clip = FallingBallSfxManager::ClipType;
    if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance()) {
        const int chunk = LevelManager::currentLevelChunkID;
        // Chunk 1 and every chunk from 3 up get fireworks2; chunks 0 and 2 get fireworks1.
        if (chunk > 2 || chunk % 2 == 1)
            sfx->PlaySound(Clip::fireworks2);
        else
            sfx->PlaySound(Clip::fireworks1, 0.8f, 1.0f);
    }
    StartRoutine(ShowParticlesCor());
}

engine::Routine PlatformParticles::ShowParticlesCor() {
    const int count = static_cast<int>(particlesObjs.size());
    for (int step = 0; step < count; ++step) {
        // Counted afresh at each step, because effects can change or go away during the wait. A
        // missing effect does not count, just as the draw below passes over it.
        int inactive = 0;
        for (const auto& effect : particlesObjs) inactive += effect && !effect->activeSelf();
        // Every effect already on (a second show): nothing left to switch on, and drawing for one would never end.
        if (inactive == 0) co_return;
        int index = engine::Random::Range(0, count);
        while (!particlesObjs[static_cast<size_t>(index)] || particlesObjs[static_cast<size_t>(index)]->activeSelf())
            index = engine::Random::Range(0, count);
        particlesObjs[static_cast<size_t>(index)]->SetActive(true);
        co_await engine::WaitForSecondsRealtime(0.2f);
    }
}

} // namespace Tarvik
