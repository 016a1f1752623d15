#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Procedural clips: mono float PCM at 44100 Hz, so a game can make its sounds at start-up instead of
// shipping files. Every clip fades in over 5 ms and out over 20 ms (less for very short clips) so it
// starts and ends without a click. Volumes are peak amplitudes, clamped to 0..1; a length of zero or
// less gives a clip without samples. Noise comes from a generator of its own, seeded per call, so the
// same call gives the same samples on every run and never moves the game's random sequence.
class ToneSynth {
public:
    static constexpr int sampleRate = 44100;

    enum class Wave { sine, triangle, square, saw };
    enum class FilterMode { lowPass, bandPass };

    // Loudness over a sound, in seconds and 0..1: rises over `attack`, falls to `sustain` over
    // `decay` (quickly at first, like a struck or plucked sound), holds, and dies away over the
    // last `release` seconds of the clip.
    struct Adsr {
        float attack = 0.005f;
        float decay = 0.0f;
        float sustain = 1.0f;
        float release = 0.02f;
    };

    // A resonant filter whose corner (low-pass) or centre (band-pass) glides evenly in pitch from
    // `fromHz` to `toHz` over the clip. A higher `resonance` (Q) rings more narrowly around it.
    struct Filter {
        FilterMode mode = FilterMode::lowPass;
        float fromHz = 1000.0f;
        float toHz = 1000.0f;
        float resonance = 0.707f;
    };

    // One clip placed in a mix.
    struct Layer {
        std::shared_ptr<AudioClip> clip;
        float start = 0.0f; // seconds from the start of the mix
        float gain = 1.0f;
    };

    // A sine at `frequency` Hz.
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds,
                                           float volume = 1.0f);
    // A sine whose frequency glides linearly from `from` to `to` Hz over the clip.
    static std::shared_ptr<AudioClip> Sweep(std::string name, float from, float to, float seconds,
                                            float volume = 1.0f);
    // White noise fading as exp(-decay * t).
    static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float decay, float volume = 1.0f,
                                            std::uint32_t seed = 1);
    // Sines at all `frequencies` together, scaled so the mix peaks at `volume`.
    static std::shared_ptr<AudioClip> Chord(std::string name, const std::vector<float>& frequencies,
                                            float seconds, float volume = 1.0f);

    // One note of `wave` gliding linearly from `fromHz` to `toHz` (the same for a steady pitch),
    // shaped by `adsr` and scaled so it peaks at `volume`.
    static std::shared_ptr<AudioClip> Note(std::string name, Wave wave, float fromHz, float toHz,
                                           float seconds, const Adsr& adsr, float volume = 1.0f);
    // Each frequency sounds as a saw and a square pulled `detuneCents` apart, so the chord beats and
    // buzzes like an air horn; shaped by `adsr` and scaled so it peaks at `volume`.
    static std::shared_ptr<AudioClip> Horn(std::string name, const std::vector<float>& frequencies,
                                           float seconds, float detuneCents, const Adsr& adsr,
                                           float volume = 1.0f);
    // White noise through `filter`, shaped by `adsr`, scaled so it peaks at `volume`.
    static std::shared_ptr<AudioClip> FilteredNoise(std::string name, float seconds, const Filter& filter,
                                                    const Adsr& adsr, float volume = 1.0f,
                                                    std::uint32_t seed = 1);
    // Pops of a few milliseconds and random strength at random moments, `popsPerSecond` on average,
    // with silence between them; shaped by `adsr` and scaled so it peaks at `volume`.
    static std::shared_ptr<AudioClip> Crackle(std::string name, float seconds, float popsPerSecond,
                                              const Adsr& adsr, float volume = 1.0f, std::uint32_t seed = 1);
    // The layers summed at their start times, scaled so the mix peaks at `volume`; it lasts until the
    // last layer ends. Layers without samples or at another sample rate add nothing.
    static std::shared_ptr<AudioClip> Mix(std::string name, const std::vector<Layer>& layers,
                                          float volume = 1.0f);

    // A loop of exactly `seconds`: the layers summed at their start times, and whatever sounds past
    // the end carries on from the start, so played over and over it runs on without a seam (no
    // fades at its ends). Scaled so it peaks at `volume`.
    static std::shared_ptr<AudioClip> Loop(std::string name, const std::vector<Layer>& layers, float seconds,
                                           float volume = 1.0f);

private:
    static int SampleCount(float seconds);
    static float Envelope(int index, int count);
    static void Shape(std::vector<float>& samples, const Adsr& adsr);
    static void Normalize(std::vector<float>& samples);
    static std::shared_ptr<AudioClip> Finish(std::string name, std::vector<float> samples, float volume);
};

} // namespace engine
