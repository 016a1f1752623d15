/*
 * Plays explosions from a fixed ring built once in Start. ShowExplosion plays the sound, shows the
 * next entry at the given position and moves on, so a new explosion takes over the entry used
 * longest ago.
 */
#include "game/scoring/ExplosionManager.h"

#include "engine/core/World.h"
#include "game/core/InstanceLookup.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/Explosion.h"

namespace Tarvik {

ExplosionManager* ExplosionManager::Instance() {
    static engine::Ref<ExplosionManager> cache;
    return FindInstance(cache, "ExplosionManager");
}

void ExplosionManager::Start() {
    BuildPool();
}

void ExplosionManager::BuildPool() {
    explosionsBufor.clear();
    engine::Entity* first = firstExplosion.Get();
    Explosion* firstExplosionComponent = first ? first->GetComponent<Explosion>() : nullptr;
    if (!firstExplosionComponent) {
        engine::Log::Error("[Kelvo] ExplosionManager has no explosion template (firstExplosion)");
        return;
    }
    first->SetActive(false);
    // The template serves as the first entry, and copies without an Explosion are left out, so the
    // ring may be shorter than buforLength.
    explosionsBufor.push_back(firstExplosionComponent);
    for (int i = 1; i < buforLength; ++i)
        if (engine::Entity* copy = world().Instantiate(*first, &transform()))
            if (Explosion* explosion = copy->GetComponent<Explosion>()) explosionsBufor.push_back(explosion);
    // Runs after the copying, so the copies are made from a template that this loop has not yet
    // initialised.
    for (Explosion* explosion : explosionsBufor) explosion->Init();
}

void ExplosionManager::ShowExplosion(const engine::Vector3& position, float soundVolume) {
    // A volume of zero or less mutes the sound but still shows the explosion.
    if (soundVolume > 0.0f)
        if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance())
            sfx->PlaySound(FallingBallSfxManager::ClipType::explosion, soundVolume, 1.0f);
    if (explosionsBufor.empty()) return;
    if (buforIndex >= static_cast<int>(explosionsBufor.size())) buforIndex = 0;
    explosionsBufor[static_cast<size_t>(buforIndex)]->Show(position);
    buforIndex = (buforIndex + 1) % static_cast<int>(explosionsBufor.size());
}

} // namespace Tarvik
