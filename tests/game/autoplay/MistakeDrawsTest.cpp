/*
 * Turns the draws for 400 chunks into a string of 0 and 1, so that sequences from different seeds
 * can be compared as a whole and the mistakes in them counted.
 */
#include "game/autoplay/MistakeDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace Tarvik {
namespace {

// Which of 400 platforms get their careless press, as a string of 0 and 1.
std::string Draws(MistakeDraws draws) {
    std::string pattern;
    for (int chunk = 0; chunk < 400; ++chunk) {
        draws.Roll(chunk);
        draws.Roll(chunk); // a platform draws once however often it asks
        pattern += draws.Pending() ? '1' : '0';
    }
    return pattern;
}

MistakeDraws WithChance(float chance) {
    MistakeDraws draws;
    draws.chance = chance;
    return draws;
}

// At a chance of 0.3 about 120 of 400 are expected, with a standard deviation near 9, so the
// bounds of 80 and 160 lie more than four deviations out. `Draws` takes its argument by value, so
// the rolls leave the caller's object as it was.
TEST(MistakeDrawsTest, SeedZeroIsTheUnseededSequenceAndOtherSeedsDiffer) {
    const std::string unseeded = Draws(WithChance(0.3f));
    MistakeDraws zero = WithChance(0.3f);
    zero.Seed(0);
    EXPECT_EQ(Draws(zero), unseeded);

    for (std::uint32_t seed : {1u, 2u, 3u, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        MistakeDraws seeded = WithChance(0.3f);
        seeded.Seed(seed);
        const std::string pattern = Draws(seeded);
        EXPECT_NE(pattern, unseeded);
        const auto mistakes = static_cast<int>(std::count(pattern.begin(), pattern.end(), '1'));
        EXPECT_GT(mistakes, 80) << "about 30% of 400 platforms";
        EXPECT_LT(mistakes, 160);
    }
    EXPECT_EQ(Draws(WithChance(0.0f)), std::string(400, '0'));
}

} // namespace
} // namespace Tarvik
