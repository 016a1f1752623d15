#pragma once

#include <cstdint>

namespace Tarvik {

// The bot's deliberate mistakes: one draw per platform, from its own sequence (the game's random
// numbers stay the game's), of whether it makes one unsafe launch there.
class MistakeDraws {
public:
    // Chance per platform of one deliberately unsafe launch, so that runs also crash.
    float chance = 0.0f;

    // Picks another sequence of draws; seed 0 is the one a run has without a seed.
    void Seed(std::uint32_t seed);
    // Draws once for each platform as it comes up.
    void Roll(int chunk);
    // Whether this platform's careless press is still to come.
    bool Pending() const { return pending; }
    void Spend() { pending = false; }
    // A new level draws again from its first platform on.
    void NewLevel() { rolledFor = -1; }

private:
    float NextUnit(); // 0..1

    int rolledFor = -1; // the platform the last draw was for
    bool pending = false;
    static constexpr std::uint32_t firstState = 0x9E3779B9u;
    std::uint32_t state = firstState;
};

} // namespace Tarvik
