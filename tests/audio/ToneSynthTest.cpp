/*
 * Checks the sounds ToneSynth computes by measuring their samples, not by comparing them with
 * stored recordings. Peak reads loudness, SignChanges reads pitch from zero crossings, and
 * Strength and AverageStrength read how much of one frequency a clip holds. The tests build clips,
 * often cut out a stretch whose bounds At turns from seconds into sample indices, and compare the
 * measure with a value worked out from the clip's parameters. Tests that ask the same of several
 * sounds run over a table of cases and put the case's name in the failure trace. The limits are
 * wide where random samples decide the result.
 */
#include "engine/audio/ToneSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine {
namespace {

using Wave = ToneSynth::Wave;
using Mode = ToneSynth::FilterMode;
using MakeClip = std::function<std::shared_ptr<AudioClip>()>;

constexpr int rate = ToneSynth::sampleRate;

// Rounds to the nearest sample instead of cutting off, so a product that falls just under a whole
// number still gives the intended index: 0.05 s is sample 2205.
size_t At(double seconds) { return static_cast<size_t>(std::lround(seconds * rate)); }

// Largest absolute sample in [from, to). The end is cut to the clip's size, so the default means
// "to the end"; an empty stretch gives 0.
float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// Counts the steps between negative and non-negative samples in [from, to). Zero counts as
// non-negative, so a wave that lands exactly on 0 on its way up is counted once, not twice. A
// plain wave changes sign twice a period, which is why callers halve the count. The end is not cut
// to the size, so it must lie within the clip.
int SignChanges(const std::vector<float>& samples, size_t from, size_t to) {
    int changes = 0;
    for (size_t i = from + 1; i < to; ++i) changes += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    return changes;
}

// Strength of one frequency in a stretch of samples (Goertzel), normalised by its length.
double Strength(const std::vector<float>& samples, size_t from, size_t to, double hz) {
    // The recurrence below is a resonator tuned to hz: s1 and s2 hold its last two outputs, and
    // only this one factor depends on the frequency.
    const double coeff = 2.0 * std::cos(2.0 * std::numbers::pi * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double s0 = samples[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The power can come out slightly below zero by rounding, and its root would then be NaN.
    // Dividing by the length makes stretches of different length comparable: a steady sine of
    // amplitude 1 gives about 0.5. The stretch must not be empty.
    return std::sqrt(std::max(s1 * s1 + s2 * s2 - coeff * s1 * s2, 0.0)) / static_cast<double>(to - from);
}

// Noise is uneven from stretch to stretch: the mean strength over 50 ms stretches settles.
double AverageStrength(const std::vector<float>& samples, double hz) {
    const size_t stretch = At(0.05);
    double sum = 0.0;
    int count = 0;
    // Only whole stretches count and a shorter rest is left out: one second gives 44100 / 2205 =
    // 20 of them.
    for (size_t from = 0; from + stretch <= samples.size(); from += stretch, ++count)
        sum += Strength(samples, from, from + stretch, hz);
    // A clip shorter than one stretch has nothing to average and gives 0 instead of a division by
    // zero.
    return count > 0 ? sum / count : 0.0;
}

// One set of rules for all kinds of sound: exact sample count, a peak that matches the volume
// asked for, and silence at both ends.
TEST(ToneSynthTest, ClipsHaveTheirLengthPeakAndQuietEnds) {
    const ToneSynth::Adsr plain{};
    const ToneSynth::Adsr struck{0.002f, 0.2f, 0.3f, 0.05f};
    struct Case {
        const char* name;
        MakeClip make;
        float seconds;
        float peak;
    };
    // The peak column is the volume passed in, except that a volume of 3 is expected to come out
    // as 1. In the last row the second layer starts at 0.5 s and lasts 0.2 s, so the mix is 0.7 s
    // long.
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
        {"square note", [&] { return ToneSynth::Note("q", Wave::square, 300.0f, 300.0f, 0.2f, plain, 0.5f); },
         0.2f, 0.5f},
        {"saw glide", [&] { return ToneSynth::Note("w", Wave::saw, 90.0f, 400.0f, 0.3f, struck, 0.8f); },
         0.3f, 0.8f},
        {"triangle note",
         [&] { return ToneSynth::Note("r", Wave::triangle, 700.0f, 700.0f, 0.1f, struck, 1.0f); }, 0.1f,
         1.0f},
        {"horn",
         [&] {
             return ToneSynth::Horn("h", {311.0f, 370.0f}, 0.6f, 12.0f, plain, 0.8f);
         },
         0.6f, 0.8f},
        {"low-passed noise",
         [&] {
             return ToneSynth::FilteredNoise("f", 0.8f, {Mode::lowPass, 1200.0f, 90.0f, 0.9f}, struck, 0.95f);
         },
         0.8f, 0.95f},
        {"band-passed noise",
         [&] {
             return ToneSynth::FilteredNoise("b", 0.4f, {Mode::bandPass, 2600.0f, 2100.0f, 12.0f}, plain,
                                             0.9f);
         },
         0.4f, 0.9f},
        {"crackle", [&] { return ToneSynth::Crackle("k", 1.0f, 60.0f, plain, 0.7f); }, 1.0f, 0.7f},
        {"mix runs to its last layer's end",
         [] {
             return ToneSynth::Mix(
                 "m", {{ToneSynth::Tone("", 440.0f, 0.3f)}, {ToneSynth::Tone("", 660.0f, 0.2f), 0.5f}}, 0.6f);
         },
         0.7f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = c.make();
        // Stops the test here if there are no samples, since front() and back() below need at
        // least one.
        ASSERT_TRUE(clip->hasSamples());
        const auto& s = clip->samples();
        EXPECT_EQ(clip->sampleRate(), 44100);
        // The seconds are rounded to whole samples, so the 0.002 s clip has 88 (88.2 rounded).
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(c.seconds * 44100.0)));
        EXPECT_NEAR(clip->length(), c.seconds, 1e-4);
        EXPECT_LE(Peak(s), c.peak + 1e-4f);
        // The volume is a level to be reached, not just a ceiling. This holds even for the
        // 88-sample clip, which is shorter than one period of its 440 Hz tone (about 100 samples).
        EXPECT_GT(Peak(s), c.peak * 0.95f);
        EXPECT_FLOAT_EQ(s.front(), 0.0f) << "fades in";
        EXPECT_FLOAT_EQ(s.back(), 0.0f) << "fades out";
        // Silent end samples alone would still allow a jump right beside them, so the five
        // outermost samples must also stay below a quarter of the peak.
        EXPECT_LT(Peak(s, 0, 5), Peak(s) * 0.25f) << "no click at the start";
        EXPECT_LT(Peak(s, s.size() - 5), Peak(s) * 0.25f) << "no click at the end";
    }
}

// A length of zero, below zero or NaN, or a mix without layers, still gives a clip that can be
// asked for its samples and length; it is just empty.
TEST(ToneSynthTest, NothingToPlayGivesNoSamples) {
    EXPECT_FALSE(ToneSynth::Tone("zero", 440.0f, 0.0f)->hasSamples());
    EXPECT_FALSE(ToneSynth::Noise("negative", -1.0f, 1.0f)->hasSamples());
    // NaN compares false with every number, so a check written as "seconds <= 0" would let it
    // through.
    EXPECT_EQ(ToneSynth::Sweep("nan", 1.0f, 2.0f, NAN)->length(), 0.0f);
    EXPECT_FALSE(ToneSynth::Note("zero", Wave::saw, 100.0f, 100.0f, 0.0f, {})->hasSamples());
    EXPECT_FALSE(ToneSynth::Crackle("negative", -0.5f, 50.0f, {})->hasSamples());
    EXPECT_FALSE(ToneSynth::Mix("empty", {})->hasSamples());
}

TEST(ToneSynthTest, ToneAndSweepHaveTheirFrequencies) {
    const auto tone = ToneSynth::Tone("t", 500.0f, 1.0f);
    // A second of 500 Hz crosses zero about 1000 times; the tolerance leaves room for crossings
    // lost or gained at the ends.
    EXPECT_NEAR(SignChanges(tone->samples(), 0, 44100) / 2.0, 500.0, 2.0);

    // Linear glide 200 -> 1000 Hz over 1 s: the first tenth averages 240 Hz, the last 960 Hz.
    const auto sweep = ToneSynth::Sweep("s", 200.0f, 1000.0f, 1.0f);
    // A tenth of a second holds a tenth of the periods, hence the factor of 10: 48 changes are 24
    // periods, or 240 Hz. One change more or less moves the result by 5 Hz, so the tolerance is
    // three changes.
    EXPECT_NEAR(SignChanges(sweep->samples(), 0, 4410) / 2.0 * 10.0, 240.0, 15.0);
    EXPECT_NEAR(SignChanges(sweep->samples(), 44100 - 4410, 44100) / 2.0 * 10.0, 960.0, 15.0);
}

TEST(ToneSynthTest, EveryWaveHasItsFrequency) {
    struct Case {
        const char* name;
        Wave wave;
        float hz;
    };
    const Case cases[] = {
        {"sine", Wave::sine, 440.0f},           {"triangle", Wave::triangle, 440.0f},
        {"square", Wave::square, 440.0f},       {"saw", Wave::saw, 440.0f},
        {"high square", Wave::square, 3000.0f}, {"low saw", Wave::saw, 55.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto note = ToneSynth::Note("n", c.wave, c.hz, c.hz, 1.0f, {});
        // The clip lasts one second, so half the sign changes is the frequency itself. The
        // tolerance grows with the pitch: 2.55 Hz at 55 Hz, 32 Hz at 3000 Hz.
        EXPECT_NEAR(SignChanges(note->samples(), 0, note->samples().size()) / 2.0, c.hz, c.hz * 0.01 + 2.0);
    }
}

TEST(ToneSynthTest, AdsrShapesTheLoudness) {
    // 1 s: up over 0.1 s, down to 0.5 by 0.3 s, held, then faded over the last 0.2 s.
    const auto note = ToneSynth::Note("n", Wave::sine, 440.0f, 440.0f, 1.0f, {0.1f, 0.2f, 0.5f, 0.2f});
    const auto& s = note->samples();
    struct Case {
        const char* name;
        double at;
        float low;
        float high;
    };
    // Expected levels follow from the envelope: 0.05 s is half of the 0.1 s attack, so about 0.5;
    // 0.9 s is half way through the last 0.2 s, so half of the sustain level, 0.25.
    const Case cases[] = {
        {"half way up", 0.05, 0.45f, 0.55f},
        {"top of the attack", 0.1, 0.95f, 1.0f},
        {"decay falls fast at first", 0.2, 0.55f, 0.70f}, // a straight fall would be at 0.75
        {"sustain", 0.5, 0.48f, 0.52f},
        {"half way out", 0.9, 0.23f, 0.27f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is 3 ms wide and a period takes about 2.3 ms, so it surely holds a crest of
        // the wave, and its peak reads the envelope and not the phase. A much wider window would
        // blur the envelope's slopes.
        const float level = Peak(s, At(c.at - 0.0015), At(c.at + 0.0015)); // about one period of 440 Hz
        EXPECT_GE(level, c.low);
        EXPECT_LE(level, c.high);
    }
}

TEST(ToneSynthTest, FiltersKeepTheirBand) {
    const ToneSynth::Adsr plain{};
    struct Case {
        const char* name;
        ToneSynth::Filter filter;
        float passHz;
        std::vector<float> stopHz;
    };
    // The stop frequencies lie about a factor of three below and above a band-pass centre, and ten
    // times or more above the low-pass cutoff, well outside the band in each case.
    const Case cases[] = {
        {"band-pass 1 kHz", {Mode::bandPass, 1000.0f, 1000.0f, 10.0f}, 1000.0f, {330.0f, 3000.0f}},
        {"band-pass 3 kHz", {Mode::bandPass, 3000.0f, 3000.0f, 10.0f}, 3000.0f, {1000.0f, 9000.0f}},
        {"low-pass 200 Hz", {Mode::lowPass, 200.0f, 200.0f, 0.7f}, 100.0f, {2000.0f, 8000.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto noise = ToneSynth::FilteredNoise("f", 1.0f, c.filter, plain);
        const double pass = AverageStrength(noise->samples(), c.passHz);
        // White noise holds all frequencies about equally, so a large difference between two of
        // them comes from the filter.
        for (float stop : c.stopHz) EXPECT_GT(pass, 5.0 * AverageStrength(noise->samples(), stop)) << stop;
    }

    const auto dull = ToneSynth::FilteredNoise("d", 1.0f, {Mode::lowPass, 200.0f, 200.0f, 0.7f}, plain);
    const auto bright = ToneSynth::FilteredNoise("l", 1.0f, {Mode::lowPass, 6000.0f, 6000.0f, 0.7f}, plain);
    // Noise without its high frequencies wobbles more slowly, so fewer sign changes mean a duller
    // sound. The cutoffs are a factor of 30 apart and only a factor of 5 is asked for.
    EXPECT_LT(SignChanges(dull->samples(), 0, 44100) * 5, SignChanges(bright->samples(), 0, 44100));

    // A glide 500 Hz -> 4 kHz: the centre rises through the clip.
    const auto glide = ToneSynth::FilteredNoise("g", 1.0f, {Mode::bandPass, 500.0f, 4000.0f, 10.0f}, plain);
    // The centre ends eight times higher than it starts, but each tenth already covers a part of
    // the glide, so a factor of four is enough.
    EXPECT_LT(SignChanges(glide->samples(), 0, 4410) * 4, SignChanges(glide->samples(), 44100 - 4410, 44100));
}

TEST(ToneSynthTest, ChordsAndHornsSoundEveryNoteAndNothingBetween) {
    struct Case {
        const char* name;
        MakeClip make;
    };
    const Case cases[] = {
        {"chord",
         [] {
             return ToneSynth::Chord("c", {300.0f, 400.0f}, 0.6f);
         }},
        {"horn",
         [] {
             return ToneSynth::Horn("h", {300.0f, 400.0f}, 0.6f, 12.0f, {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = c.make();
        const auto& s = clip->samples();
        // Leaves out the fades at both ends. The half second holds whole periods of every
        // frequency probed (125, 150, 175 and 200 of them), so a steady note at 300 or 400 Hz
        // hardly leaks into the readings at 250 and 350 Hz.
        const size_t from = At(0.05), to = At(0.55);
        const double between = std::max(Strength(s, from, to, 350.0), Strength(s, from, to, 250.0));
        EXPECT_GT(Strength(s, from, to, 300.0), 10.0 * between);
        EXPECT_GT(Strength(s, from, to, 400.0), 10.0 * between);
    }
}

TEST(ToneSynthTest, NoiseIsRepeatableAndDecays) {
    const auto a = ToneSynth::Noise("a", 0.5f, 8.0f);
    const auto b = ToneSynth::Noise("b", 0.5f, 8.0f);
    const auto other = ToneSynth::Noise("c", 0.5f, 8.0f, 1.0f, 7);
    // The two clips differ only in name, so the name must not affect the noise; the third differs
    // by its seed.
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), other->samples());
    // exp(-8 t): the last tenth is about e^-3.6 of the start, far below it.
    const size_t tenth = a->samples().size() / 10;
    // The early stretch, 0.05 to 0.1 s, lies past the fade-in, where the envelope is still between
    // 0.67 and 0.45. The check after this one makes sure it is loud, so that the ratio says
    // something.
    EXPECT_LT(Peak(a->samples(), 9 * tenth), Peak(a->samples(), tenth, 2 * tenth) * 0.2f);
    EXPECT_GT(Peak(a->samples(), tenth, 2 * tenth), 0.3f);
}

TEST(ToneSynthTest, SeededSoundsRepeatPerSeed) {
    const ToneSynth::Adsr plain{};
    struct Case {
        const char* name;
        std::function<std::shared_ptr<AudioClip>(std::uint32_t)> make;
    };
    const Case cases[] = {
        {"filtered noise",
         [&](std::uint32_t seed) {
             return ToneSynth::FilteredNoise("f", 0.3f, {Mode::bandPass, 800.0f, 800.0f, 3.0f}, plain, 1.0f,
                                             seed);
         }},
        {"crackle",
         [&](std::uint32_t seed) { return ToneSynth::Crackle("k", 0.5f, 80.0f, plain, 1.0f, seed); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are built afresh, so this compares sample values and shows that no random
        // state carries over from one call to the next.
        EXPECT_EQ(c.make(3)->samples(), c.make(3)->samples());
        EXPECT_NE(c.make(3)->samples(), c.make(4)->samples());
    }
}

TEST(ToneSynthTest, CrackleIsSeparatePops) {
    const auto crackle = ToneSynth::Crackle("k", 2.0f, 30.0f, {});
    const auto& s = crackle->samples();
    // A pop starts where sound follows at least 1 ms of silence.
    int pops = 0, silentRun = 0, silent = 0;
    for (float sample : s) {
        if (sample == 0.0f) {
            ++silentRun;
            ++silent;
            continue;
        }
        // 44 samples are 1 ms. A single zero inside a pop, where the wave crosses, makes too short
        // a run to count as a gap.
        if (silentRun >= 44) ++pops;
        silentRun = 0;
    }
    EXPECT_GT(silent, static_cast<int>(s.size()) / 2) << "mostly quiet between pops";
    // Two seconds at 30 pops a second would give 60. Pops that overlap count as one and their
    // spacing varies, so half as many either way is accepted.
    EXPECT_GE(pops, 30);
    EXPECT_LE(pops, 90);
}

TEST(ToneSynthTest, MixPlacesEachLayerAtItsStartWithItsGain) {
    const auto loud = ToneSynth::Tone("", 440.0f, 0.2f);
    const auto soft = ToneSynth::Tone("", 440.0f, 0.2f);
    const auto mix = ToneSynth::Mix("m", {{loud}, {soft, 0.5f, 0.5f}}, 0.8f);
    const auto& s = mix->samples();
    ASSERT_EQ(s.size(), At(0.7));
    // The layers do not overlap, so each one's peak can be read alone: the first sets the mix's
    // peak of 0.8, and the second, at gain 0.5, reaches half of that.
    EXPECT_NEAR(Peak(s, 0, At(0.2)), 0.8f, 1e-3f);
    EXPECT_EQ(Peak(s, At(0.21), At(0.49)), 0.0f) << "silence until the second layer starts";
    EXPECT_NEAR(Peak(s, At(0.5), At(0.7)), 0.4f, 1e-3f);
}

TEST(ToneSynthTest, MixIgnoresLayersItCannotPlay) {
    const auto tone = ToneSynth::Tone("", 440.0f, 0.2f, 0.5f);
    // One second of sound at 22050 Hz; taken for 44100 Hz samples it would play at double speed.
    std::vector<float> halfRateSamples(22050, 0.5f);
    const std::vector<ToneSynth::Layer> layers = {
        {tone},
        {nullptr, 0.1f},
        {AudioClip::Create("no samples", 5.0f)},
        {AudioClip::FromSamples("half rate", halfRateSamples, 22050), 0.3f},
    };
    // Equal samples also mean equal length, so the skipped layers must not stretch the mix either:
    // the clip without samples claims 5 s, while the result ends with the tone at 0.2 s.
    EXPECT_EQ(ToneSynth::Mix("m", layers, 0.5f)->samples(),
              ToneSynth::Mix("alone", {{tone}}, 0.5f)->samples());
}

// A loop's tail carries on from its start, so played over and over it has no seam and no fades.
TEST(ToneSynthTest, ALoopWrapsItsTailToTheStartWithoutASeam) {
    using Synth = ToneSynth;
    const auto note = Synth::Tone("", 441.0f, 0.5f);
    const auto loop = Synth::Loop("loop", {{note, 0.0f}, {note, 0.75f, 0.5f}}, 1.0f, 0.8f);
    // The loop keeps the length asked for, although its second note runs on to 1.25 s.
    ASSERT_EQ(loop->samples().size(), 44100u);
    EXPECT_EQ(loop->name(), "loop");
    const std::vector<float>& s = loop->samples();
    float peak = 0.0f, jump = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
        if (i > 0) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_NEAR(peak, 0.8f, 1e-4f);
    // The second note starts at 0.75 s and lasts 0.5 s: its last 0.25 s sound at the start again.
    EXPECT_GT(std::abs(s[static_cast<size_t>(0.1 * 44100)]), 0.0f);
    // Playback steps from the last sample straight to the first. That step may be no larger than
    // the largest one between neighbours inside the loop, so it is not heard as a click.
    EXPECT_LE(std::abs(s.front() - s.back()), jump) << "the loop point is no step";
    // With no length there is nothing to wrap around, so the result is empty even though a layer
    // is given.
    EXPECT_TRUE(Synth::Loop("", {{note}}, 0.0f)->samples().empty());
}

} // namespace
} // namespace engine
