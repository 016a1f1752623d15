/*
 * Computes sound clips sample by sample instead of loading them. Each generator turns its length
 * into a sample count, fills a float vector with a raw wave of about full scale, and hands it to
 * Finish(), which applies volume and fades and builds the clip. Nothing is kept between calls, so
 * equal arguments give equal samples.
 */
#include "platform/openal/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace platform {

namespace {

constexpr float attackSeconds = 0.005f;
constexpr float releaseSeconds = 0.02f;
constexpr double twoPi = 2.0 * std::numbers::pi;

} // namespace

std::shared_ptr<engine::AudioClip> ToneSynth::Tone(std::string name, float frequency, float seconds,
                                                   float volume) {
    return Sweep(std::move(name), frequency, frequency, seconds, volume);
}

std::shared_ptr<engine::AudioClip> ToneSynth::Sweep(std::string name, float from, float to, float seconds,
                                                    float volume) {
    const int count = SampleCount(seconds);
    std::vector<float> samples(count);
    double phase = 0.0; // accumulated, so the glide has no jumps
    for (int i = 0; i < count; ++i) {
        samples[i] = static_cast<float>(std::sin(phase));
        // Runs from 0 on the first sample to 1 on the last; a single sample would divide by zero,
        // so it stays at `from`.
        const double progress = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        phase += twoPi * (from + (to - from) * progress) / sampleRate;
    }
    return Finish(std::move(name), std::move(samples), volume);
}

std::shared_ptr<engine::AudioClip> ToneSynth::Noise(std::string name, float seconds, float decay,
                                                    float volume, std::uint32_t seed) {
    const int count = SampleCount(seconds);
    std::vector<float> samples(count);
    // A local generator: building sounds must not move the game's random sequence.
    std::uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly: 0 to 16777215 divided by 8388608, less 1, lands in
        // -1 up to just below 1.
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
        samples[i] = white * std::exp(-decay * static_cast<float>(i) / sampleRate);
    }
    return Finish(std::move(name), std::move(samples), volume);
}

std::shared_ptr<engine::AudioClip> ToneSynth::Chord(std::string name, const std::vector<float>& frequencies,
                                                    float seconds, float volume) {
    std::vector<float> samples(SampleCount(seconds), 0.0f);
    for (float frequency : frequencies)
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] +=
                static_cast<float>(std::sin(twoPi * frequency * static_cast<double>(i) / sampleRate));
    // Summed sines can exceed 1, so the mix is divided by its largest absolute sample. With no
    // frequencies the peak is 0 and the division is skipped, which leaves silence of the full
    // length.
    const float peak = std::transform_reduce(
        samples.begin(), samples.end(), 0.0f, [](float a, float b) { return std::max(a, b); },
        [](float s) { return std::abs(s); });
    if (peak > 0.0f)
        for (float& s : samples) s /= peak;
    return Finish(std::move(name), std::move(samples), volume);
}

int ToneSynth::SampleCount(float seconds) {
    // Written as a negation so that NaN also gives 0. A positive length is rounded: 0.25 s is
    // 11025 samples, while 0.00001 s rounds to none.
    if (!(seconds > 0.0f)) return 0;
    return static_cast<int>(std::lround(static_cast<double>(seconds) * sampleRate));
}

// Linear ramps at both ends, reaching zero on the first and the last sample.
float ToneSynth::Envelope(int index, int count) {
    // Each ramp takes at most a quarter of the clip, so the two never overlap. One second has
    // ramps of 220.5 and 882 samples; 441 samples before the last one the gain is 441 / 882 = 0.5.
    // With 4 samples both ramps are 1 long and the gains are 0, 1, 1, 0.
    const float attack = std::min(attackSeconds * sampleRate, count / 4.0f);
    const float release = std::min(releaseSeconds * sampleRate, count / 4.0f);
    const float in = attack > 0.0f ? static_cast<float>(index) / attack : 1.0f;
    const float out = release > 0.0f ? static_cast<float>(count - 1 - index) / release : 1.0f;
    return std::clamp(std::min(in, out), 0.0f, 1.0f);
}

std::shared_ptr<engine::AudioClip> ToneSynth::Finish(std::string name, std::vector<float> samples,
                                                     float volume) {
    const float gain = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    const int count = static_cast<int>(samples.size());
    for (int i = 0; i < count; ++i) samples[i] *= gain * Envelope(i, count);
    return engine::AudioClip::FromSamples(std::move(name), std::move(samples), sampleRate);
}

} // namespace platform
