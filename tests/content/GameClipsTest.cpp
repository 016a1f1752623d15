/*
 * Checks the game's built-in sounds through their samples: the effect clips from GameClips::Make,
 * whose position in the list is their ClipType, and the looped track from GameClips::Music. Peak,
 * Rms and SignChanges turn stretches of samples into loudness and pitch, and the tests hold these
 * against what each sound is meant to do. Both sources must hand out the same clip objects on
 * every call.
 */
#include "content/audio/GameClips.h"

#include "game/presentation/FallingBallSfxManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace content {
namespace {

using ClipType = Tarvik::FallingBallSfxManager::ClipType;

// The end is not cut to the clip's size, so callers must pass a stretch that lies inside it.
float Peak(const std::vector<float>& samples, size_t from, size_t to) {
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// Sums in double, because a clip has tens of thousands of small squares to add. An empty clip
// would give 0 / 0, so check for samples first.
float Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

int SignChanges(const std::vector<float>& samples, size_t from, size_t to) {
    int changes = 0;
    for (size_t i = from + 1; i < to; ++i) changes += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    return changes;
}

TEST(GameClipsTest, SixteenShortAudibleClipsNamedInClipTypeOrder) {
    // Read by clip position, so a new clip type needs its name here at the same place as in the
    // enum.
    const char* const names[] = {
        "scoreUp",    "switchSound", "loose",        "fireworks1",       "fireworks2", "fireworks3",
        "trainHorn1", "trainHorn2",  "trainHorn3",   "carDrift",         "explosion",  "shootCar",
        "levelWin",   "coin",        "lotteryBlink", "dailyBonusReward",
    };
    const auto clips = GameClips::Make();
    ASSERT_EQ(clips.size(), static_cast<size_t>(Tarvik::FallingBallSfxManager::clipTypeCount));
    for (size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(clips[i]);
        ASSERT_TRUE(clips[i]->hasSamples());
        const auto& s = clips[i]->samples();
        EXPECT_EQ(clips[i]->name(), names[i]);
        EXPECT_GT(clips[i]->length(), 0.0f);
        EXPECT_LT(clips[i]->length(), 2.0f);
        const float peak = Peak(s, 0, s.size());
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(Rms(s), 0.02f) << "not silent";
        // Compares each clip with all those before it, 120 pairs in all, so no two types can share
        // a sound by mistake.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(clips[j]->samples(), s) << "same sound as " << names[j];
    }
}

TEST(GameClipsTest, MadeOnceAndShared) {
    const auto first = GameClips::Make();
    const auto second = GameClips::Make();
    ASSERT_EQ(first.size(), second.size());
    // The elements are pointers, so this asks for the same objects, not just for equal samples.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]);
}

TEST(GameClipsTest, ClipsMoveTheWayTheirEventsDo) {
    enum class Shape { pitchFalls, pitchRises, diesAway };
    struct Case {
        const char* name;
        ClipType clip;
        Shape shape;
    };
    const Case cases[] = {
        {"losing falls", ClipType::loose, Shape::pitchFalls},
        {"a launch rises", ClipType::shootCar, Shape::pitchRises},
        {"an explosion dies away", ClipType::explosion, Shape::diesAway},
        {"a bell dies away", ClipType::dailyBonusReward, Shape::diesAway},
    };
    const auto clips = GameClips::Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& s = clips[static_cast<size_t>(c.clip)]->samples();
        const size_t quarter = s.size() / 4;
        // Both windows keep an eighth of the clip away from its ends, where fades would disturb
        // the count. With 800 samples they are 100 to 300 and 500 to 700.
        const size_t early = quarter / 2, late = s.size() - quarter - quarter / 2;
        switch (c.shape) {
        case Shape::pitchFalls:
            EXPECT_GT(SignChanges(s, early, early + quarter), 1.5 * SignChanges(s, late, late + quarter));
            break;
        case Shape::pitchRises:
            EXPECT_LT(1.5 * SignChanges(s, early, early + quarter), SignChanges(s, late, late + quarter));
            break;
        // Starts at sample 0, unlike the pitch checks, because a struck sound is loudest right at
        // its beginning.
        case Shape::diesAway: EXPECT_GT(Peak(s, 0, quarter), 4.0f * Peak(s, late, late + quarter)); break;
        }
    }
}

// The music: eight bars of 96 beats a minute, never silent for long, headroom kept, no seam.
TEST(GameClipsTest, TheMusicIsATwentySecondLoopWithoutASeam) {
    const auto music = GameClips::Music();
    ASSERT_TRUE(music && music->hasSamples());
    EXPECT_EQ(music.get(), GameClips::Music().get()) << "made once";
    const std::vector<float>& s = music->samples();
    // Eight bars of four beats are 32 beats, and at 96 a minute each lasts 0.625 s: 20 s together.
    EXPECT_NEAR(static_cast<double>(s.size()) / music->sampleRate(), 20.0, 1e-3);
    EXPECT_LE(Peak(s, 0, s.size()), 0.9f + 1e-4f);
    float jump = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
    // When the loop restarts, the first sample follows the last one, and that step must not exceed
    // the largest step inside the music.
    EXPECT_LE(std::abs(s.front() - s.back()), jump);
    // Every half second holds sound: the pad carries the gaps of the tune.
    const size_t half = static_cast<size_t>(music->sampleRate() / 2);
    // The message counts whole stretches first and then halves them, so the fourth one is reported
    // at 1.5 s.
    for (size_t from = 0; from + half <= s.size(); from += half)
        EXPECT_GT(Peak(s, from, from + half), 0.05f) << "at " << from / half * 0.5 << " s";
}

} // namespace
} // namespace content
