#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Procedural clips: mono float PCM at 44100 Hz. Every clip fades in over 5 ms and out over
// 20 ms (less for very short clips) so it starts and ends without a click. Volumes are peak
// amplitudes, clamped to 0..1; a length of zero or less gives a clip without samples.
class ToneSynth {
public:
    static constexpr int sampleRate = 44100;

    // A sine at `frequency` Hz.
    static std::shared_ptr<engine::AudioClip> Tone(std::string name, float frequency, float seconds,
                                                   float volume = 1.0f);
    // A sine whose frequency glides linearly from `from` to `to` Hz over the clip.
    static std::shared_ptr<engine::AudioClip> Sweep(std::string name, float from, float to, float seconds,
                                                    float volume = 1.0f);
    // White noise fading as exp(-decay * t); the same samples for the same seed on every run.
    static std::shared_ptr<engine::AudioClip> Noise(std::string name, float seconds, float decay,
                                                    float volume = 1.0f, std::uint32_t seed = 1);
    // Sines at all `frequencies` together, scaled so the mix peaks at `volume`.
    static std::shared_ptr<engine::AudioClip> Chord(std::string name, const std::vector<float>& frequencies,
                                                    float seconds, float volume = 1.0f);

private:
    static int SampleCount(float seconds);
    static float Envelope(int index, int count);
    static std::shared_ptr<engine::AudioClip> Finish(std::string name, std::vector<float> samples,
                                                     float volume);
};

} // namespace platform
