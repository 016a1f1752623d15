/*
 * Turns a component's settings into calls on numbered back-end voices: one main voice for Play and
 * a growing pool for one-shots. Starting a sound goes through Backend, which adopts the world's
 * current back end and drops voice numbers from a replaced one. Everything else goes through
 * VoicesBackend, which yields null when there is nothing valid to talk to, so those calls quietly
 * do nothing. Voices are kept across Stop and handed back in OnDestroy.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void AudioSource::SetVolume(float value) {
    gain = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

// Stored even when no voice exists yet, since Play and PlayOneShot pass the rate along when they
// start a voice.
void AudioSource::SetPitch(float value) {
    rate = value;
    AudioBackend* backend = VoicesBackend();
    if (!backend) return;
    if (mainVoice != AudioBackend::noVoice) backend->SetPitch(mainVoice, rate);
    for (const OneShot& shot : oneShots) backend->SetPitch(shot.voice, rate);
}

void AudioSource::SetMute(bool value) {
    muted = value;
    ApplyVolume();
}

void AudioSource::Play() {
    if (!clip || !CanPlay("Play")) return;
    // Backend() has to run before mainVoice is read, because it may reset it to noVoice.
    AudioBackend& backend = Backend();
    if (mainVoice == AudioBackend::noVoice) mainVoice = backend.AllocateVoice();
    backend.Play(mainVoice, *clip, EffectiveVolume(), rate, loop);
}

void AudioSource::Stop() {
    AudioBackend* backend = VoicesBackend();
    if (!backend) return;
    if (mainVoice != AudioBackend::noVoice) backend->Stop(mainVoice);
    for (const OneShot& shot : oneShots) backend->Stop(shot.voice);
}

bool AudioSource::isPlaying() const {
    const AudioBackend* backend = VoicesBackend();
    if (!backend) return false;
    if (mainVoice != AudioBackend::noVoice && backend->IsPlaying(mainVoice)) return true;
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [backend](const OneShot& shot) { return backend->IsPlaying(shot.voice); });
}

// A one-shot takes the source's current gain, mute and pitch but never its loop flag. The pool
// grows only when every voice in it is still sounding.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot || !CanPlay("PlayOneShot")) return;
    AudioBackend& backend = Backend();
    // Reuse a one-shot voice that has gone quiet before taking a new one.
    auto idle = std::find_if(oneShots.begin(), oneShots.end(),
                             [&](const OneShot& s) { return !backend.IsPlaying(s.voice); });
    if (idle == oneShots.end()) {
        oneShots.push_back({backend.AllocateVoice(), 1.0f});
        // push_back may have moved the vector's storage, so the iterator is taken afresh.
        idle = oneShots.end() - 1;
    }
    // The scale is kept beside the voice so that ApplyVolume can recompute this shot's loudness
    // when gain or mute changes later.
    idle->scale = std::max(volumeScale, 0.0f);
    backend.Play(idle->voice, *shot, EffectiveVolume(idle->scale), rate, false);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    AudioBackend* backend = VoicesBackend();
    if (!backend) return;
    if (mainVoice != AudioBackend::noVoice) backend->ReleaseVoice(mainVoice);
    for (const OneShot& shot : oneShots) backend->ReleaseVoice(shot.voice);
    mainVoice = AudioBackend::noVoice;
    oneShots.clear();
    voicesFrom = nullptr;
}

AudioBackend& AudioSource::Backend() {
    AudioBackend& backend = AudioBackend::In(world());
    if (&backend != voicesFrom) {
        // The world's back end was replaced: our voice numbers meant nothing to the new one.
        mainVoice = AudioBackend::noVoice;
        // Forgotten without ReleaseVoice, as the back end that issued them may no longer exist.
        oneShots.clear();
        voicesFrom = &backend;
    }
    return backend;
}

// The back end our voices belong to, as long as the world still uses it: one that was
// replaced may be gone, and its voice numbers mean nothing to the new one.
AudioBackend* AudioSource::VoicesBackend() const {
    // The stored pointer is only compared here, not dereferenced, so a stale one does no harm.
    if (!voicesFrom || world().services().Get<AudioBackend>() != voicesFrom) return nullptr;
    return voicesFrom;
}

// The product is clamped, not the scale: gain 0.5 with scale 3 gives 1, and the same shot at gain
// 0.2 gives 0.6.
float AudioSource::EffectiveVolume(float scale) const {
    return muted ? 0.0f : std::clamp(gain * scale, 0.0f, 1.0f);
}

void AudioSource::ApplyVolume() {
    AudioBackend* backend = VoicesBackend();
    if (!backend) return;
    if (mainVoice != AudioBackend::noVoice) backend->SetVolume(mainVoice, EffectiveVolume());
    for (const OneShot& shot : oneShots) backend->SetVolume(shot.voice, EffectiveVolume(shot.scale));
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Error(std::string("AudioSource.") + operation + ": the source on '" + entity().name() +
               "' is disabled");
    return false;
}

} // namespace engine
