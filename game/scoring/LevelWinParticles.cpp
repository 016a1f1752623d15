/*
 * Plays a won level's child particle systems when the level manager announces the celebration,
 * spending a flag that the next finished load sets again. Start collects the systems and joins
 * both events; OnDestroy leaves them through the same stored reference.
 */
#include "game/scoring/LevelWinParticles.h"

#include "engine/core/Entity.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"

namespace Tarvik {

LevelWinParticles* LevelWinParticles::Instance() {
    static engine::Ref<LevelWinParticles> cache;
    return FindQuietly(cache);
}

void LevelWinParticles::Start() {
    // Emptied first, so the list holds just what this call finds.
    particles.clear();
    entity().GetComponentsInChildren<engine::ParticleSystem>(particles, true);
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get())
    {
        levels->OnLevelLoadIsDone.Join(this, &LevelWinParticles::HandleLevelLoadIsDone);
        levels->OnWinCelebrationStarts.Join(this, &LevelWinParticles::Show);
    }
}

void LevelWinParticles::OnDestroy() {
    if (LevelManager* levels = joinedLevels.Get())
    {
        levels->OnLevelLoadIsDone.Leave(this, &LevelWinParticles::HandleLevelLoadIsDone);
        levels->OnWinCelebrationStarts.Leave(this, &LevelWinParticles::Show);
    }
}

void LevelWinParticles::Show() {
    if (!allowShow) return;
    allowShow = false;
    for (engine::ParticleSystem* system : particles) {
        // Clearing drops particles still alive from an earlier celebration before the new one
        // plays.
        system->Clear();
        system->Play();
    }
}

} // namespace Tarvik
