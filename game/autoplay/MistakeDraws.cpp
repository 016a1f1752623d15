#include "game/autoplay/MistakeDraws.h"

namespace Tarvik {

float MistakeDraws::NextUnit() {
    // xorshift32: small, and the same on every standard library.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

void MistakeDraws::Seed(std::uint32_t seed) {
    // Multiplying by an odd number spreads neighbouring seeds apart; xorshift must not start at 0.
    state = firstState ^ (seed * 0x85EBCA6Bu);
    if (state == 0) state = firstState;
}

void MistakeDraws::Roll(int chunk) {
    if (rolledFor == chunk) return;
    rolledFor = chunk;
    pending = chance > 0.0f && NextUnit() < chance;
}

} // namespace Tarvik
