#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PlayedSound.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The headless mixer: plays nothing, records every start of a clip, and
// tells whether a voice is still playing from the clip's length and pitch
// measured on the current world's real-time clock (a clip of 1 s at pitch 2
// ends after 0.5 s). Without a world that clock stands still.
// It keeps between historyLimit / 2 and historyLimit of the latest plays, so memory stays flat however
// long a headless run lasts.
class RecordingAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t historyLimit = 4096;

    // The history's room taken at once, so that recording does not allocate while a game runs.
    RecordingAudioBackend() {
        voices.reserve(64);
        played.reserve(historyLimit);
    }

    int AllocateVoice() override;
    void ReleaseVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;

    const std::vector<PlayedSound>& Played() const { return played; }
    void Clear() { played.clear(); }
    int CountOf(std::string_view clipName) const;
    std::optional<PlayedSound> Last() const;

    int AllocatedVoices() const;
    int PlayingVoices() const;
    // The voice's gain and rate as last set (0 for a voice not allocated).
    float VolumeOf(int voice) const;
    float PitchOf(int voice) const;

private:
    struct Voice {
        bool allocated = false;
        bool playing = false;
        bool loop = false;
        float length = 0.0f;
        float volume = 1.0f;
        float pitch = 1.0f;
        double startedAt = 0.0; // real time of the last play or pitch change
        double offset = 0.0;    // clip seconds already played at startedAt
    };

    Voice* Find(int voice, const char* operation);
    const Voice* Find(int voice) const;
    bool Valid(int voice) const;
    double Position(const Voice& voice) const;
    static double Now();

    std::vector<Voice> voices;
    std::vector<PlayedSound> played;
    int playCount = 0;
};

} // namespace engine
