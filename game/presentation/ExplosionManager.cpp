/*
 * Shows bursts from pools built once in Start, so that no entity is created during play. The
 * volume given to ShowExplosion decides the sound, the remembered crash position and the pool, and
 * ShowFrom then takes that pool's next burst in turn.
 */
#include "game/presentation/ExplosionManager.h"

#include "engine/core/World.h"
#include "game/core/InstanceLookup.h"
#include "game/presentation/Explosion.h"
#include "game/presentation/FallingBallSfxManager.h"

#include <string>

namespace Tarvik {

ExplosionManager* ExplosionManager::Instance() {
    static engine::Ref<ExplosionManager> cache;
    return FindInstance(cache, "ExplosionManager");
}

void ExplosionManager::Start() {
    BuildPool(firstExplosion.Get(), explosionsBufor, "explosion template (firstExplosion)");
    // The celebration template is optional, so its absence is no error and leaves that pool empty.
    if (firstCelebration.Get()) BuildPool(firstCelebration.Get(), celebrationsBufor, "celebration template");
}

void ExplosionManager::BuildPool(engine::Entity* first, std::vector<Explosion*>& pool, const char* what) {
    pool.clear();
    Explosion* firstComponent = first ? first->GetComponent<Explosion>() : nullptr;
    if (!firstComponent) {
        engine::Log::Error(std::string("[Kelvo] ExplosionManager has no ") + what);
        return;
    }
    // The template itself becomes the first burst of the pool, so it is hidden until its turn. A
    // buforLength of 30 means the template and up to 29 copies.
    first->SetActive(false);
    pool.push_back(firstComponent);
    for (int i = 1; i < buforLength; ++i)
        if (engine::Entity* copy = world().Instantiate(*first, &transform()))
            if (Explosion* explosion = copy->GetComponent<Explosion>()) pool.push_back(explosion);
    for (Explosion* explosion : pool) explosion->Init();
}

void ExplosionManager::ShowFrom(std::vector<Explosion*>& pool, int& index, const engine::Vector3& position) {
    if (pool.empty()) return;
    if (index >= static_cast<int>(pool.size())) index = 0;
    pool[static_cast<size_t>(index)]->Show(position);
    // The turn wraps at the pool's real size, which is below buforLength if a copy failed. In a
    // full pool of 30, the 31st burst restarts the first, even if that is still playing.
    index = (index + 1) % static_cast<int>(pool.size());
}

void ExplosionManager::ShowExplosion(const engine::Vector3& position, float soundVolume) {
    if (soundVolume > 0.0f) lastCrashPosition = position;
    if (soundVolume > 0.0f)
        if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance())
            sfx->PlaySound(FallingBallSfxManager::ClipType::explosion, soundVolume, 1.0f);
    // Without celebration bursts a silent call falls back to the explosion pool.
    if (soundVolume <= 0.0f && !celebrationsBufor.empty()) ShowFrom(celebrationsBufor, celebrationIndex, position);
    else ShowFrom(explosionsBufor, buforIndex, position);
}

} // namespace Tarvik
