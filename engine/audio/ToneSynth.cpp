/*
 * Builds clips as plain sample buffers: a length in seconds becomes a sample count, a buffer of
 * that size is filled from an oscillator, seeded noise or other clips, and the result is wrapped
 * in an AudioClip. Where an Adsr is given, the order is Shape, then Normalize, then Finish, so the
 * volume is applied to a sound whose peak is already 1. Every builder except Loop ends in Finish,
 * which adds the short fades. No state outlives a call: oscillator phase, noise state and filter
 * memory are locals of the builder or its helper.
 */
#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float attackSeconds = 0.005f;
constexpr float releaseSeconds = 0.02f;
constexpr double twoPi = 2.0 * std::numbers::pi;

// A small linear congruential generator; its top 24 bits make a sample in -1..1.
float WhiteSample(std::uint32_t& state) {
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on; the added constant
    // means a seed of 0 works too.
    state = state * 1664525u + 1013904223u;
    // The shifted state runs from 0 to 2^24 - 1, so 0 gives -1, 2^23 gives 0, and the top value
    // falls just short of 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float UnitSample(std::uint32_t& state) { return (WhiteSample(state) + 1.0f) * 0.5f; }

// Smooths the jump of a saw or square over one sample either side, which keeps high notes from
// folding back into audible whistles.
double PolyBlep(double phase, double step) {
    // Just after the wrap: t runs from 0 to 1 and the correction from -1 back to 0. A saw at phase
    // 0 is therefore -1 - (-1) = 0, the middle of its jump.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    // Just before the wrap: t runs from -1 to 0 and the correction is (t + 1) squared, rising from
    // 0 to 1, so a saw also approaches 0 from this side.
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One sample of `wave` at `phase` (0..1 of a period); `step` is the phase advance per sample.
double WaveSample(ToneSynth::Wave wave, double phase, double step) {
    switch (wave) {
    case ToneSynth::Wave::sine: return std::sin(twoPi * phase);
    case ToneSynth::Wave::triangle: return 2.0 * std::abs(2.0 * phase - 1.0) - 1.0;
    case ToneSynth::Wave::square: {
        const double naive = phase < 0.5 ? 1.0 : -1.0;
        // The square jumps up at phase 0 and down at 0.5. The second correction is shifted half a
        // period and subtracted because its jump goes the other way.
        return naive + PolyBlep(phase, step) - PolyBlep(std::fmod(phase + 0.5, 1.0), step);
    }
    case ToneSynth::Wave::saw: return 2.0 * phase - 1.0 - PolyBlep(phase, step);
    }
    return 0.0;
}

// An oscillator gliding linearly from `fromHz` to `toHz` over `count` samples.
std::vector<float> Oscillate(ToneSynth::Wave wave, double fromHz, double toHz, int count) {
    std::vector<float> samples(count);
    double phase = 0.0; // accumulated, so a glide has no jumps
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 makes the last sample land exactly on `toHz`; a single sample
        // would divide 0 by 0, so it stays at `fromHz`.
        const double progress = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        // The phase advance is a fraction of a period: 441 Hz gives 0.01, a period of 100 samples.
        // A negative frequency runs forward like its positive twin.
        const double step = std::abs(fromHz + (toHz - fromHz) * progress) / ToneSynth::sampleRate;
        // Half a period is the upper bound so that PolyBlep's windows at the two ends of the
        // period don't overlap. Only the shape sees the clamped step; the phase advances by the
        // real one.
        samples[i] = static_cast<float>(WaveSample(wave, phase, std::clamp(step, 1e-9, 0.5)));
        phase = std::fmod(phase + step, 1.0);
    }
    return samples;
}

// A two-pole state-variable filter in trapezoidal form: stable however fast its frequency moves.
class StateVariableFilter {
public:
    // Takes one sample and must be called in sample order, since ic1 and ic2 carry the filter's
    // memory to the next call. Each sound needs its own instance, or the tail of one would ring
    // into another.
    float Process(float in, double hz, double resonance, ToneSynth::FilterMode mode) {
        // The tangent below grows without bound towards half the sample rate, so the frequency
        // stops at 0.45 of it, 19845 Hz.
        const double limited = std::clamp(hz, 10.0, 0.45 * ToneSynth::sampleRate);
        const double g = std::tan(std::numbers::pi * limited / ToneSynth::sampleRate);
        // Damping is the inverse of resonance; the floor of 0.05 keeps it finite, at most 20, for
        // zero or negative input.
        const double k = 1.0 / std::max(resonance, 0.05);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2;
        const double band = a1 * ic1 + a2 * v3;
        const double low = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * band - ic1;
        ic2 = 2.0 * low - ic2;
        return static_cast<float>(mode == ToneSynth::FilterMode::lowPass ? low : band);
    }

private:
    double ic1 = 0.0;
    double ic2 = 0.0;
};

// Level at `t` seconds of a sound `total` seconds long. An attack or decay of zero makes its
// branch unreachable, so neither division sees a zero.
double AdsrLevel(const ToneSynth::Adsr& adsr, double t, double total) {
    const double sustain = std::clamp(static_cast<double>(adsr.sustain), 0.0, 1.0);
    double level = sustain;
    if (t < adsr.attack) {
        level = t / adsr.attack;
    } else if (t < adsr.attack + adsr.decay) {
        const double fall = 1.0 - (t - adsr.attack) / adsr.decay;
        // Squaring makes the fall quick at first: with sustain 0.5, halfway through the decay the
        // level is 0.5 + 0.5 * 0.25 = 0.625, already three quarters of the way down.
        level = sustain + (1.0 - sustain) * fall * fall;
    }
    // Release multiplies whatever level was reached instead of following as another stage, so a
    // clip too short for its attack and decay still dies away to its end.
    if (adsr.release > 0.0f) level *= std::clamp((total - t) / adsr.release, 0.0, 1.0);
    return level;
}

} // namespace

std::shared_ptr<AudioClip> ToneSynth::Tone(std::string name, float frequency, float seconds, float volume) {
    return Sweep(std::move(name), frequency, frequency, seconds, volume);
}

std::shared_ptr<AudioClip> ToneSynth::Sweep(std::string name, float from, float to, float seconds,
                                            float volume) {
    return Finish(std::move(name), Oscillate(Wave::sine, from, to, SampleCount(seconds)), volume);
}

std::shared_ptr<AudioClip> ToneSynth::Noise(std::string name, float seconds, float decay, float volume,
                                            std::uint32_t seed) {
    const int count = SampleCount(seconds);
    std::vector<float> samples(count);
    std::uint32_t state = seed;
    // Each sample takes one draw, so a seed fixes the whole clip. With decay 5, the noise has
    // faded to about 0.37 after 0.2 s.
    for (int i = 0; i < count; ++i)
        samples[i] = WhiteSample(state) * std::exp(-decay * static_cast<float>(i) / sampleRate);
    return Finish(std::move(name), std::move(samples), volume);
}

std::shared_ptr<AudioClip> ToneSynth::Chord(std::string name, const std::vector<float>& frequencies,
                                            float seconds, float volume) {
    const int count = SampleCount(seconds);
    std::vector<float> samples(count, 0.0f);
    for (float frequency : frequencies) {
        const std::vector<float> voice = Oscillate(Wave::sine, frequency, frequency, count);
        for (int i = 0; i < count; ++i) samples[i] += voice[i];
    }
    // Summed sines can exceed 1, so the peak is brought back to 1 before the volume applies. An
    // empty frequency list leaves silence of the full length.
    Normalize(samples);
    return Finish(std::move(name), std::move(samples), volume);
}

std::shared_ptr<AudioClip> ToneSynth::Note(std::string name, Wave wave, float fromHz, float toHz,
                                           float seconds, const Adsr& adsr, float volume) {
    std::vector<float> samples = Oscillate(wave, fromHz, toHz, SampleCount(seconds));
    Shape(samples, adsr);
    Normalize(samples); // a low saw may reach its top only after a quick decay has begun
    return Finish(std::move(name), std::move(samples), volume);
}

std::shared_ptr<AudioClip> ToneSynth::Horn(std::string name, const std::vector<float>& frequencies,
                                           float seconds, float detuneCents, const Adsr& adsr, float volume) {
    const int count = SampleCount(seconds);
    // An octave is 1200 cents, and dividing by 2400 gives each side half. With 24 cents, spread is
    // about 1.007, so 440 Hz becomes a saw near 437 Hz and a square near 443 Hz.
    const double spread = std::pow(2.0, detuneCents / 2400.0); // half the detune either side
    std::vector<float> samples(count, 0.0f);
    for (float frequency : frequencies) {
        const std::vector<float> saw = Oscillate(Wave::saw, frequency / spread, frequency / spread, count);
        const std::vector<float> square =
            Oscillate(Wave::square, frequency * spread, frequency * spread, count);
        for (int i = 0; i < count; ++i) samples[i] += saw[i] + 0.6f * square[i];
    }
    Shape(samples, adsr);
    Normalize(samples);
    return Finish(std::move(name), std::move(samples), volume);
}

std::shared_ptr<AudioClip> ToneSynth::FilteredNoise(std::string name, float seconds, const Filter& filter,
                                                    const Adsr& adsr, float volume, std::uint32_t seed) {
    const int count = SampleCount(seconds);
    std::vector<float> samples(count);
    // Both ends are raised to at least 1 Hz because the glide works by ratio, which needs a
    // nonzero divisor and a positive base. From 200 to 800 Hz the ratio is 4, so halfway the
    // filter sits at 200 * 4^0.5 = 400 Hz.
    const double from = std::max(static_cast<double>(filter.fromHz), 1.0);
    const double ratio = std::max(static_cast<double>(filter.toHz), 1.0) / from;
    StateVariableFilter svf;
    std::uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        const double progress = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        samples[i] =
            svf.Process(WhiteSample(state), from * std::pow(ratio, progress), filter.resonance, filter.mode);
    }
    Shape(samples, adsr);
    Normalize(samples);
    return Finish(std::move(name), std::move(samples), volume);
}

std::shared_ptr<AudioClip> ToneSynth::Crackle(std::string name, float seconds, float popsPerSecond,
                                              const Adsr& adsr, float volume, std::uint32_t seed) {
    const int count = SampleCount(seconds);
    // The chance that a pop starts on a given sample: 441 pops per second gives 0.01.
    const float chance = std::max(popsPerSecond, 0.0f) / sampleRate;
    std::vector<float> samples(count, 0.0f);
    std::uint32_t state = seed;
    int popLength = 1;
    int popLeft = 0;
    float popStrength = 0.0f;
    for (int i = 0; i < count; ++i) {
        // The order of draws is part of the result: one per sample for the chance, two more when a
        // pop starts, one while it sounds. Adding or moving a draw changes what every seed
        // produces.
        if (UnitSample(state) < chance) {
            // Lasts 2 to 6 ms, about 88 to 264 samples. A pop that starts while another sounds
            // replaces it.
            popLength = static_cast<int>((0.002f + 0.004f * UnitSample(state)) * sampleRate);
            popLeft = popLength;
            popStrength = 0.3f + 0.7f * UnitSample(state);
        }
        if (popLeft <= 0) continue;
        // Falls from 1 on the pop's first sample to 1 / popLength on its last, and is squared
        // below for a sharper drop.
        const float fade = static_cast<float>(popLeft--) / static_cast<float>(popLength);
        samples[i] = WhiteSample(state) * popStrength * fade * fade;
    }
    Shape(samples, adsr);
    Normalize(samples);
    return Finish(std::move(name), std::move(samples), volume);
}

std::shared_ptr<AudioClip> ToneSynth::Mix(std::string name, const std::vector<Layer>& layers, float volume) {
    // Both passes use this same test and the same offset, so the buffer sized in the first holds
    // everything the second writes.
    auto usable = [](const Layer& layer) {
        return layer.clip && layer.clip->hasSamples() && layer.clip->sampleRate() == sampleRate;
    };
    auto offset = [](const Layer& layer) { return SampleCount(std::max(layer.start, 0.0f)); };
    // The mix ends with its latest layer: 1000 samples starting at 0.5 s need 22050 + 1000. With
    // no usable layer it stays 0 and the clip has no samples.
    size_t count = 0;
    for (const Layer& layer : layers)
        if (usable(layer)) count = std::max(count, offset(layer) + layer.clip->samples().size());
    std::vector<float> samples(count, 0.0f);
    for (const Layer& layer : layers) {
        if (!usable(layer)) continue;
        const std::vector<float>& source = layer.clip->samples();
        const size_t from = offset(layer);
        for (size_t i = 0; i < source.size(); ++i) samples[from + i] += layer.gain * source[i];
    }
    Normalize(samples);
    return Finish(std::move(name), std::move(samples), volume);
}

std::shared_ptr<AudioClip> ToneSynth::Loop(std::string name, const std::vector<Layer>& layers, float seconds,
                                           float volume) {
    const size_t count = static_cast<size_t>(SampleCount(seconds));
    std::vector<float> samples(count, 0.0f);
    for (const Layer& layer : layers) {
        // An empty loop must be skipped before the modulo below, which would divide by zero.
        if (count == 0 || !layer.clip || !layer.clip->hasSamples() || layer.clip->sampleRate() != sampleRate) continue;
        const std::vector<float>& source = layer.clip->samples();
        // A start past the end wraps round: 2.5 s in a loop of 2 s lands at 0.5 s.
        size_t at = static_cast<size_t>(SampleCount(std::max(layer.start, 0.0f))) % count;
        for (float s : source) {
            samples[at] += layer.gain * s;
            // A layer longer than the loop wraps as often as needed and adds onto its own earlier
            // samples.
            if (++at == count) at = 0;
        }
    }
    Normalize(samples);
    // Applies the volume here instead of through Finish, whose fades would be heard as a dip at
    // every repeat.
    const float peak = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    for (float& s : samples) s *= peak;
    return AudioClip::FromSamples(std::move(name), std::move(samples), sampleRate);
}

int ToneSynth::SampleCount(float seconds) {
    // Written as a negated comparison so that NaN also gives 0.
    if (!(seconds > 0.0f)) return 0;
    return static_cast<int>(std::lround(static_cast<double>(seconds) * sampleRate));
}

// Linear ramps at both ends, reaching zero on the first and the last sample.
float ToneSynth::Envelope(int index, int count) {
    // Each ramp takes at most a quarter of the clip, so the two never meet. With 100 samples both
    // are 25 long, and index 5 gets 5 / 25 = 0.2.
    const float attack = std::min(attackSeconds * sampleRate, count / 4.0f);
    const float release = std::min(releaseSeconds * sampleRate, count / 4.0f);
    const float in = attack > 0.0f ? static_cast<float>(index) / attack : 1.0f;
    const float out = release > 0.0f ? static_cast<float>(count - 1 - index) / release : 1.0f;
    return std::clamp(std::min(in, out), 0.0f, 1.0f);
}

void ToneSynth::Shape(std::vector<float>& samples, const Adsr& adsr) {
    const double total = static_cast<double>(samples.size()) / sampleRate;
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] *= static_cast<float>(AdsrLevel(adsr, static_cast<double>(i) / sampleRate, total));
}

// Scales the loudest sample, of either sign, to 1. A silent or empty buffer is left alone, as
// there is no peak to divide by.
void ToneSynth::Normalize(std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak > 0.0f)
        for (float& s : samples) s /= peak;
}

std::shared_ptr<AudioClip> ToneSynth::Finish(std::string name, std::vector<float> samples, float volume) {
    // NaN would pass through the clamp and spoil every sample, so it counts as silence.
    const float gain = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    const int count = static_cast<int>(samples.size());
    for (int i = 0; i < count; ++i) samples[i] *= gain * Envelope(i, count);
    return AudioClip::FromSamples(std::move(name), std::move(samples), sampleRate);
}

} // namespace engine
