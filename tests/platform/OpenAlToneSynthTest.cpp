/*
 * Checks ToneSynth's clips by measuring their samples instead of comparing them with stored audio.
 * Peak measures loudness over a stretch of samples, SignChanges measures frequency, and sample
 * indexes become time at 44100 per second.
 */
#include "platform/openal/ToneSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {
namespace {

// Covers from up to but not including to. The end is cut to the clip's size, so the default
// reaches the last sample, and an empty range gives 0.
float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// Zero counts as positive. A sine changes sign twice per cycle, so half the count over one second
// is its frequency. The end isn't cut to the size, so callers must keep it within the clip.
int SignChanges(const std::vector<float>& samples, size_t from, size_t to) {
    int changes = 0;
    for (size_t i = from + 1; i < to; ++i) changes += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    return changes;
}

TEST(ToneSynthTest, ClipsHaveTheirLengthPeakAndQuietEnds) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<engine::AudioClip>()> make;
        float seconds;
        float peak;
    };
    const Case cases[] = {
        {"tone", [] { return ToneSynth::Tone("t", 440.0f, 0.5f, 0.6f); }, 0.5f, 0.6f},
        {"sweep", [] { return ToneSynth::Sweep("s", 200.0f, 2000.0f, 0.25f, 0.9f); }, 0.25f, 0.9f},
        {"noise", [] { return ToneSynth::Noise("n", 0.4f, 0.0f, 0.7f); }, 0.4f, 0.7f},
        {"chord",
         [] {
             return ToneSynth::Chord("c", {261.6f, 329.6f, 392.0f}, 0.3f, 0.5f);
         },
         0.3f, 0.5f},
        {"loud volume clamped", [] { return ToneSynth::Tone("l", 440.0f, 0.1f, 3.0f); }, 0.1f, 1.0f},
        {"very short", [] { return ToneSynth::Tone("v", 440.0f, 0.002f, 1.0f); }, 0.002f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = c.make();
        ASSERT_TRUE(clip->hasSamples());
        const auto& s = clip->samples();
        EXPECT_EQ(clip->sampleRate(), 44100);
        // Rounded, not cut: 0.25 s gives 11025 samples, and 0.002 s is 88.2, so 88.
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(c.seconds * 44100.0)));
        EXPECT_NEAR(clip->length(), c.seconds, 1e-4);
        EXPECT_LE(Peak(s), c.peak + 1e-4f);
        EXPECT_GT(Peak(s), c.peak * 0.95f);
        EXPECT_FLOAT_EQ(s.front(), 0.0f) << "fades in";
        EXPECT_FLOAT_EQ(s.back(), 0.0f) << "fades out";
        EXPECT_LT(Peak(s, 0, 5), Peak(s) * 0.25f) << "no click at the start";
        // The start index is unsigned, so a clip needs at least five samples; the shortest case
        // has 88.
        EXPECT_LT(Peak(s, s.size() - 5), Peak(s) * 0.25f) << "no click at the end";
    }
}

TEST(ToneSynthTest, NothingToPlayGivesNoSamples) {
    EXPECT_FALSE(ToneSynth::Tone("zero", 440.0f, 0.0f)->hasSamples());
    EXPECT_FALSE(ToneSynth::Noise("negative", -1.0f, 1.0f)->hasSamples());
    EXPECT_EQ(ToneSynth::Sweep("nan", 1.0f, 2.0f, NAN)->length(), 0.0f);
}

TEST(ToneSynthTest, ToneAndSweepHaveTheirFrequencies) {
    const auto tone = ToneSynth::Tone("t", 500.0f, 1.0f);
    EXPECT_NEAR(SignChanges(tone->samples(), 0, 44100) / 2.0, 500.0, 2.0);

    // Linear glide 200 -> 1000 Hz over 1 s: the first tenth averages 240 Hz, the last 960 Hz.
    const auto sweep = ToneSynth::Sweep("s", 200.0f, 1000.0f, 1.0f);
    // A tenth of a second at 240 Hz holds 24 cycles, so 48 changes; one change more or less moves
    // the result by 5 Hz.
    EXPECT_NEAR(SignChanges(sweep->samples(), 0, 4410) / 2.0 * 10.0, 240.0, 15.0);
    EXPECT_NEAR(SignChanges(sweep->samples(), 44100 - 4410, 44100) / 2.0 * 10.0, 960.0, 15.0);
}

TEST(ToneSynthTest, NoiseIsRepeatableAndDecays) {
    const auto a = ToneSynth::Noise("a", 0.5f, 8.0f);
    const auto b = ToneSynth::Noise("b", 0.5f, 8.0f);
    const auto other = ToneSynth::Noise("c", 0.5f, 8.0f, 1.0f, 7);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), other->samples());
    // exp(-8 t): the last tenth is about e^-3.6 of the start, far below it.
    const size_t tenth = a->samples().size() / 10;
    // The windows open at 0.45 s and 0.05 s, where exp(-8 t) is about 0.027 and 0.67, a ratio near
    // 0.04.
    EXPECT_LT(Peak(a->samples(), 9 * tenth), Peak(a->samples(), tenth, 2 * tenth) * 0.2f);
    EXPECT_GT(Peak(a->samples(), tenth, 2 * tenth), 0.3f);
}

} // namespace
} // namespace platform
