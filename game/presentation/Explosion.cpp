/*
 * Replays one ready-made set of particle systems wherever Show is asked to; Init must come first,
 * because Show restarts only the systems that Init has gathered.
 */
#include "game/presentation/Explosion.h"

#include "engine/core/Entity.h"
#include "engine/render/ParticleSystem.h"

namespace Tarvik {

void Explosion::Init() {
    trans = &transform();
    ps.clear();
    entity().GetComponentsInChildren<engine::ParticleSystem>(ps, true);
}

void Explosion::Show(const engine::Vector3& position) {
    transform().SetPosition(position - engine::Vector3{0.0f, 1.0f, 0.0f});
    entity().SetActive(true);
    for (engine::ParticleSystem* system : ps) {
        system->Clear();
        system->Restart();
    }
}

} // namespace Tarvik
