/*
 * Exercises the global random generator through its public calls. Most tests seed it, draw a run
 * of values and compare them with pinned numbers, range limits or an earlier run. Since the calls
 * share one hidden state, the order and number of draws are part of what is tested: one extra draw
 * shifts each later value. The statistical checks use fixed seeds as well, so they give the same
 * result on each run.
 */
#include "engine/random/Random.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Random is global: every test seeds it and puts the previous sequence back afterwards.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { saved = Random::GetState(); }
    // TearDown also runs when an ASSERT ends a test early, so a failing test does not shift the
    // sequence seen by other code.
    void TearDown() override { Random::SetState(saved); }

    // Advances the shared state by count steps. Two calls in a row return consecutive stretches,
    // so comparing them needs a reseed in between.
    static std::vector<std::uint32_t> Draw(int count) {
        std::vector<std::uint32_t> values;
        for (int i = 0; i < count; ++i) values.push_back(Random::NextUInt());
        return values;
    }

private:
    Random::State saved;
};

TEST_F(RandomTest, SameSeedGivesTheSameSequence) {
    Random::InitState(42);
    auto first = Draw(100);
    Random::InitState(42);
    EXPECT_EQ(Draw(100), first);
    Random::InitState(43);
    EXPECT_NE(Draw(100), first);
}

struct PinnedCase {
    int seed;
    std::uint32_t first[4];
};

// Pinned outputs of splitmix32 seeding + xoshiro128**: a change here changes every seeded level.
TEST_F(RandomTest, FirstValuesArePinned) {
    // Seed 0 matters because an all-zero xoshiro state yields nothing but zeros; the seeding step
    // has to spread even this seed into a usable state. -1 pins how a negative seed is converted.
    const PinnedCase cases[] = {
        {0, {3809008728u, 1133695204u, 53579671u, 2891528803u}},
        {12345, {518667457u, 440444462u, 4232892992u, 3757857622u}},
        {-1, {835879718u, 1921286648u, 2356205009u, 1885780724u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        Random::InitState(c.seed);
        for (std::uint32_t expected : c.first) EXPECT_EQ(Random::NextUInt(), expected);
    }
}

TEST_F(RandomTest, RangeMappingIsPinned) {
    Random::InitState(42);
    // The ints and the floats below come from the same seed and line up: 0.66061572 * 100 gives
    // 66, 0.12688006 gives 12 and 0.11170191 gives 11. An int mapping that used a second draw
    // would break this.
    const int ints[] = {66, 12, 11, 81, 7, 2};
    for (int expected : ints) EXPECT_EQ(Random::Range(0, 100), expected);

    Random::InitState(42);
    const float values[] = {0.66061572f, 0.12688006f, 0.11170191f};
    for (float expected : values) EXPECT_FLOAT_EQ(Random::Value(), expected);
}

struct IntRangeCase {
    const char* name;
    int min, max;
    int lowest, highest; // the values the range must reach and never pass
};

// The first argument is included and the second is not, whichever is larger. Range(-2, -6)
// therefore runs from -5 to -2. With at most ten possible values, 5000 draws leave practically no
// chance of missing an end.
TEST_F(RandomTest, IntRangeExcludesMaxAndReachesBothEnds) {
    const IntRangeCase cases[] = {
        {"small", 0, 10, 0, 9},
        {"negative", -5, 3, -5, 2},
        {"width one", 7, 8, 7, 7},
        {"reversed reads (max, min]", 10, 0, 1, 10},
        {"reversed negative", -2, -6, -5, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Random::InitState(1);
        int seenLow = INT_MAX;
        int seenHigh = INT_MIN;
        for (int i = 0; i < 5000; ++i) {
            int value = Random::Range(c.min, c.max);
            seenLow = std::min(seenLow, value);
            seenHigh = std::max(seenHigh, value);
        }
        EXPECT_EQ(seenLow, c.lowest);
        EXPECT_EQ(seenHigh, c.highest);
    }
}

// Equal bounds leave no value in a half-open range, so the bound itself is returned.
TEST_F(RandomTest, IntRangeHandlesEqualBoundsAndTheFullIntSpan) {
    Random::InitState(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-8, -8), -8);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width here is 4294967295, which does not fit in an int, so the range arithmetic has
        // to be unsigned or wider.
        int value = Random::Range(INT_MIN, INT_MAX);
        EXPECT_NE(value, INT_MAX);
        sawNegative = sawNegative || value < 0;
        sawPositive = sawPositive || value > 0;
        EXPECT_NE(Random::Range(INT_MAX, INT_MIN), INT_MIN);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST_F(RandomTest, IntRangeIsEvenlySpread) {
    Random::InitState(9);
    int counts[4] = {};
    for (int i = 0; i < 40000; ++i) ++counts[Random::Range(0, 4)];
    for (int bucket = 0; bucket < 4; ++bucket) {
        SCOPED_TRACE(bucket);
        // The standard deviation of a bucket is about 87 (the root of 40000 * 0.25 * 0.75), so 400
        // allows more than four of them.
        EXPECT_NEAR(counts[bucket], 10000, 400);
    }
}

TEST_F(RandomTest, FloatRangeStaysWithinBothBoundsInEitherOrder) {
    Random::InitState(5);
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        float up = Random::Range(1.5f, 2.5f);
        float down = Random::Range(2.5f, 1.5f);
        float value = Random::Value();
        // ASSERT stops at the first bad draw instead of reporting up to 10000 of them. Unlike the
        // int range, both float ends are allowed.
        ASSERT_GE(up, 1.5f);
        ASSERT_LE(up, 2.5f);
        ASSERT_GE(down, 1.5f);
        ASSERT_LE(down, 2.5f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / 10000.0, 0.5, 0.01);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST_F(RandomTest, SavedStateReplaysTheSequence) {
    Random::InitState(7);
    // Moves the state away from the seed, so the checkpoint lies in the middle of a sequence.
    Draw(5);
    Random::State checkpoint = Random::GetState();
    auto expected = Draw(10);
    float expectedFloat = Random::Range(0.0f, 10.0f);
    Random::SetState(checkpoint);
    EXPECT_EQ(Draw(10), expected);
    EXPECT_EQ(Random::Range(0.0f, 10.0f), expectedFloat);
}

TEST_F(RandomTest, AllZeroStateIsRefusedAndLogged) {
    LogCapture capture;
    Random::SetState(Random::State{});
    EXPECT_TRUE(
        capture.ContainsError("Random.SetState: an all-zero state is invalid; seeding with 0 instead"));
    // The refusal does not keep the previous state: the draws that follow must equal those of a
    // fresh seed 0.
    auto afterRefusal = Draw(4);
    Random::InitState(0);
    EXPECT_EQ(Draw(4), afterRefusal);
}

} // namespace
} // namespace engine
