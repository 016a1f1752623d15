#pragma once

#include "engine/audio/AudioBackend.h"
#include "platform/openal/OpenAlClipBuffers.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <vector>

namespace platform {

// The desktop mixer over OpenAL Soft: one AL source per voice, one buffer per clip (see
// OpenAlClipBuffers), gain = volume, pitch = pitch. Released voices keep their source and are
// handed out again, so steady play creates no sources.
//
// Pitch is kept as given but clamped to minPitch..maxPitch. OpenAL takes any pitch from 0 up, and
// OpenAL Soft really plays it (6 plays at 6x) up to its mixer's step limit of 10 clip samples per
// output sample in current releases (255 in older ones). Past that it plays at the limit while the
// source still reports the pitch it was given, so maxPitch is that limit and what is read back is
// what plays. Our clips are 44.1 kHz and its devices default to 44.1 or 48 kHz, so a pitch of 10 is
// always within the limit.
// A pitch of 0 would hold a voice "playing" forever; a NaN pitch plays at 1. Volume is clamped to 0..1.
//
// Only one back end may be open at a time: AL calls go to the process's current context.
class OpenAlAudioBackend : public engine::AudioBackend {
public:
    static constexpr float minPitch = 0.01f;
    static constexpr float maxPitch = 10.0f;

    // The default device with a current context, or null when there is none: sound is then
    // off (logged once) and the caller keeps the silent recording back end.
    static std::unique_ptr<OpenAlAudioBackend> Open();
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    int AllocateVoice() override; // noVoice when OpenAL has no source left (logged)
    void ReleaseVoice(int voice) override;
    void Play(int voice, const engine::AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;

    static float ClampPitch(float pitch);
    static float ClampVolume(float volume);

    // What OpenAL holds, for checks: the voice's gain and pitch (0 for a voice not allocated),
    // the sources created so far and the clip buffers uploaded.
    float VolumeOf(int voice) const;
    float PitchOf(int voice) const;
    int SourceCount() const { return static_cast<int>(voices.size()); }
    int BufferCount() const { return buffers.Count(); }

private:
    struct Voice {
        ALuint source = 0;
        bool allocated = false;
    };

    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context);
    static ALCcontext* StartContext(ALCdevice* device);
    Voice* Find(int voice, const char* operation);
    const Voice* Find(int voice) const;
    float SourceFloat(int voice, ALenum parameter) const;

    ALCdevice* device;
    ALCcontext* context;
    std::vector<Voice> voices;
    OpenAlClipBuffers buffers;
};

} // namespace platform
