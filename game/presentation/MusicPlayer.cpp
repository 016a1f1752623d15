/*
 * One looping source is made in Start and never stopped here; from then on Update alone sets its
 * volume, easing towards whatever TargetVolume answers each frame, so muted music keeps running
 * silently.
 */
#include "game/presentation/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/presentation/FallingBallSfxManager.h"

#include <algorithm>

namespace Tarvik {

void MusicPlayer::Start() {
    if (!clip) return;
    source = &entity().AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->loop = true;
    current = TargetVolume(); // the first menu comes in at its level: there is nothing to glide from
    source->SetVolume(current);
    source->Play();
}

float MusicPlayer::TargetVolume() const {
    const FallingBallSfxManager* sfx = FallingBallSfxManager::Instance();
    if (sfx && !sfx->sfxEnabled()) return 0.0f;
    const GameManager* game = GameManager::Instance();
    float target = game && game->gameIsRunning ? playVolume : menuVolume;
    // However many effects sound, the cut applies once: in play 0.15 * 0.45 gives 0.0675.
    if (sfx && std::any_of(sfx->audioSources.begin(), sfx->audioSources.end(),
                           [](const engine::AudioSource* effect) { return effect && effect->isPlaying(); }))
        target *= duckFactor;
    return target;
}

void MusicPlayer::Update() {
    if (!source) return;
    const float dt = world().clock().unscaledDeltaTime();
    const float target = TargetVolume();
    // The clamp keeps a long frame from overshooting: at a rate of 4, a 0.1 s frame covers 40% of
    // the gap and one of 0.25 s or more covers it all.
    current += (target - current) * std::clamp(dt * glideRate, 0.0f, 1.0f);
    source->SetVolume(current);
}

} // namespace Tarvik
