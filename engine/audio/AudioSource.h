#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;

// Plays its clip on a voice of the world's AudioBackend. Play() restarts the
// clip when it is still playing, so a source never overlaps itself;
// PlayOneShot layers extra clips on voices of their own. Volume, pitch and
// mute apply at once to what is playing; clip and loop at the next Play().
// Disabling the source stops it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false; // plays whenever the source becomes enabled

    float volume() const { return gain; }
    void SetVolume(float value); // clamped to 0..1
    float pitch() const { return rate; }
    void SetPitch(float value); // playback-rate factor, 1 = normal
    bool mute() const { return muted; }
    void SetMute(bool value); // a muted source still plays, silently

    void Play();
    void Stop();
    bool isPlaying() const; // the clip of Play() or any one-shot still sounds
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        int voice;
        float scale;
    };

    AudioBackend& Backend();
    AudioBackend* VoicesBackend() const;
    float EffectiveVolume(float scale = 1.0f) const;
    void ApplyVolume();
    bool CanPlay(const char* operation) const;

    float gain = 1.0f;
    float rate = 1.0f;
    bool muted = false;
    int mainVoice = AudioBackend::noVoice;
    std::vector<OneShot> oneShots;
    AudioBackend* voicesFrom = nullptr; // the back end our voices belong to
};

} // namespace engine
