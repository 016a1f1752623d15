#pragma once

namespace engine {

class AudioClip;
class World;

// Service access, the same in every platform-service module (audio, host,
// device): `X::In(world)` is the service installed on that world with
// `world.services().Set<X>(...)` / `Own<X>(...)`, and `X::Current()` is
// In(World::Current()). A world with nothing installed gets the module's
// headless default installed at first use, so what it records stays with that
// world; with no world at all a process-wide headless instance answers.
// Neither ever returns null. Here the default is RecordingAudioBackend.
//
// The mixer: numbered voices, each playing at most one clip at a time.
// Volume is a gain of 0..1, pitch a playback-rate factor (1 = normal).
class AudioBackend {
public:
    static constexpr int noVoice = -1;

    virtual ~AudioBackend() = default;

    static AudioBackend& Current();
    static AudioBackend& In(World& world);

    virtual int AllocateVoice() = 0;
    // Stops the voice; its number may be handed out again.
    virtual void ReleaseVoice(int voice) = 0;
    // Starts the clip from its beginning, cutting off whatever the voice played.
    virtual void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;

protected:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = default;
    AudioBackend& operator=(const AudioBackend&) = default;
};

} // namespace engine
