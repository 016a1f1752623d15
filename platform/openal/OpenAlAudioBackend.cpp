/*
 * Plays clips through OpenAL sources that callers address by voice number, which is an index into
 * `voices`. Open acquires the device and context, and the destructor gives them back in reverse
 * order. A caller allocates a voice, plays on it and releases it; the entry and its source stay
 * for the next allocation, so numbers never shift. Each operation on a voice first goes through
 * Find, which turns away numbers out of range or not allocated.
 */
#include "platform/openal/OpenAlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "platform/openal/OpenAlError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open() {
    // Making a second context current would send the AL calls of whoever owns the first one to the
    // wrong place.
    if (alcGetCurrentContext() != nullptr) {
        engine::Log::Error("OpenAlAudioBackend.Open: an OpenAL context is already current");
        return nullptr;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        engine::Log::Info("No audio device; sound is off");
        return nullptr;
    }
    ALCcontext* context = StartContext(device);
    // StartContext has already logged the reason and destroyed its context; the device is still
    // ours to close.
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    engine::Log::Info(std::string("Sound on: ") + (name ? name : "default device"));
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
}

// A context made current on the device, or null (logged) when OpenAL refuses one.
ALCcontext* OpenAlAudioBackend::StartContext(ALCdevice* device) {
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A null context settles the first test, so alcMakeContextCurrent runs only on a context that
    // exists.
    const char* failed = !context                                     ? "alcCreateContext"
                         : alcMakeContextCurrent(context) != ALC_TRUE ? "alcMakeContextCurrent"
                                                                      : nullptr;
    if (!failed) {
        alGetError(); // start from a clear error flag
        return context;
    }
    // Read before the context is destroyed, as a further ALC call could replace the error being
    // reported.
    const ALCchar* reason = alcGetString(device, alcGetError(device));
    engine::Log::Error(std::string("OpenAL ") + failed + " failed: " + (reason ? reason : "unknown") +
                       "; sound is off");
    if (context) alcDestroyContext(context);
    return nullptr;
}

// Takes over both handles; the destructor frees them.
OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context)
    : device(device), context(context) {}

// The order matters: deleting sources and buffers needs the context current, and a device can be
// closed only once its contexts are gone.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Sources first: a buffer still attached to one cannot be deleted.
    for (const Voice& voice : voices) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    OpenAlError::Check("alDeleteSources");
    // Cleared by hand because the member's own destructor runs after this body, when the context
    // no longer exists.
    buffers.Clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// Hands out the lowest idle voice before creating a source. With voices 0 to 2 in use, releasing 1
// makes the next call return 1; without a release it returns 3.
int OpenAlAudioBackend::AllocateVoice() {
    auto idle = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.allocated; });
    if (idle != voices.end()) {
        idle->allocated = true;
        return static_cast<int>(idle - voices.begin());
    }
    ALuint source = 0;
    alGenSources(1, &source);
    // A failed source is never stored, so each entry in `voices` owns a real one.
    if (!OpenAlError::Check("alGenSources")) return noVoice;
    voices.push_back(Voice{source, true});
    return static_cast<int>(voices.size() - 1);
}

void OpenAlAudioBackend::ReleaseVoice(int voice) {
    Voice* v = Find(voice, "ReleaseVoice");
    if (!v) return;
    // Must come before the buffer is detached, since OpenAL refuses to change the buffer of a
    // playing source.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0); // a reused voice must not replay the old clip
    OpenAlError::Check("alSourcei(AL_BUFFER)");
    v->allocated = false;
}

void OpenAlAudioBackend::Play(int voice, const engine::AudioClip& clip, float volume, float pitch,
                              bool loop) {
    Voice* v = Find(voice, "Play");
    if (!v) return;
    // A playing source refuses a new buffer; stopping also makes the next play start from the top.
    alSourceStop(v->source);
    // A result of 0 detaches the previous clip, and the voice then stays allocated but silent.
    const ALuint buffer = buffers.For(clip);
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    if (!OpenAlError::Check("alSourcei(AL_BUFFER)") || buffer == 0) return;
    // Gain, pitch and looping are set on every play, because a reused source still holds its last
    // user's values.
    alSourcef(v->source, AL_GAIN, ClampVolume(volume));
    alSourcef(v->source, AL_PITCH, ClampPitch(pitch));
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(v->source);
    OpenAlError::Check("alSourcePlay");
}

void OpenAlAudioBackend::Stop(int voice) {
    Voice* v = Find(voice, "Stop");
    if (!v) return;
    alSourceStop(v->source);
    OpenAlError::Check("alSourceStop");
}

// Uses the quiet Find, so asking about a released voice gives false without logging an error.
bool OpenAlAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return OpenAlError::Check("alGetSourcei(AL_SOURCE_STATE)") && state == AL_PLAYING;
}

// Acts on the source at once, but the next Play overwrites it with its own volume.
void OpenAlAudioBackend::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice, "SetVolume")) {
        alSourcef(v->source, AL_GAIN, ClampVolume(volume));
        OpenAlError::Check("alSourcef(AL_GAIN)");
    }
}

void OpenAlAudioBackend::SetPitch(int voice, float pitch) {
    if (Voice* v = Find(voice, "SetPitch")) {
        alSourcef(v->source, AL_PITCH, ClampPitch(pitch));
        OpenAlError::Check("alSourcef(AL_PITCH)");
    }
}

// NaN is tested first because std::clamp would pass it through: its comparisons with NaN are all
// false. A pitch of 0 becomes 0.01 and 12 becomes 10.
float OpenAlAudioBackend::ClampPitch(float pitch) {
    return std::isnan(pitch) ? 1.0f : std::clamp(pitch, minPitch, maxPitch);
}

// NaN becomes silence here, not full volume; 1.5 becomes 1.
float OpenAlAudioBackend::ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float OpenAlAudioBackend::VolumeOf(int voice) const { return SourceFloat(voice, AL_GAIN); }

float OpenAlAudioBackend::PitchOf(int voice) const { return SourceFloat(voice, AL_PITCH); }

// Returns the value the source holds, so it is already clamped: after SetVolume with 1.5 this
// gives 1. A result of 0 can also mean a failed read.
float OpenAlAudioBackend::SourceFloat(int voice, ALenum parameter) const {
    const Voice* v = Find(voice);
    if (!v) return 0.0f;
    ALfloat value = 0.0f;
    alGetSourcef(v->source, parameter, &value);
    return OpenAlError::Check("alGetSourcef") ? value : 0.0f;
}

// Wraps the quiet lookup with an error naming the operation. The pointer goes into `voices`, so do
// not keep it across AllocateVoice, which may move the entries.
OpenAlAudioBackend::Voice* OpenAlAudioBackend::Find(int voice, const char* operation) {
    if (Find(voice)) return &voices[voice];
    engine::Log::Error(std::string("OpenAlAudioBackend.") + operation + ": voice " + std::to_string(voice) +
                       " is not allocated");
    return nullptr;
}

const OpenAlAudioBackend::Voice* OpenAlAudioBackend::Find(int voice) const {
    // The range tests come first, so the index is used only when it is valid.
    bool valid = voice >= 0 && voice < static_cast<int>(voices.size()) && voices[voice].allocated;
    return valid ? &voices[voice] : nullptr;
}

} // namespace platform
