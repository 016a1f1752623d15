#include "engine/random/Random.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32: a Weyl sequence through a 32-bit finaliser. It is a bijection of distinct inputs, so
// the four words can never all be zero.
constexpr std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

constexpr Random::State Seeded(int seed) {
    auto x = static_cast<std::uint32_t>(seed);
    Random::State seeded;
    for (auto& word : seeded.words) word = SplitMix32(x);
    return seeded;
}

// Maps 32 random bits onto 0 .. span-1 by multiply-shift: one draw, no division. The bias is at
// most span / 2^32, far below anything a game can notice.
constexpr std::uint32_t MapToSpan(std::uint32_t bits, std::uint32_t span) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(bits) * span) >> 32);
}

} // namespace

// Constant-initialised so draws made during static initialisation elsewhere are already seeded.
constinit Random::State Random::state = Seeded(0);

void Random::InitState(int seed) { state = Seeded(seed); }

Random::State Random::GetState() { return state; }

void Random::SetState(const State& newState) {
    if (newState == State{}) {
        Log::Error("Random.SetState: an all-zero state is invalid; seeding with 0 instead");
        InitState(0);
        return;
    }
    state = newState;
}

// xoshiro128** 1.1
std::uint32_t Random::NextUInt() {
    auto& s = state.words;
    std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    // Spans are computed in 64 bits: max - min can exceed INT_MAX.
    if (min < max) {
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(MapToSpan(NextUInt(), span)));
    }
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(static_cast<std::int64_t>(max) + 1 + MapToSpan(NextUInt(), span));
}

float Random::Range(float min, float max) {
    float t = Value();
    // Blending from both ends hits min at t = 0 and max at t = 1 exactly; the clamp catches rounding.
    float value = min * (1.0f - t) + max * t;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

// The top 24 bits (a float's full precision) over 2^24 - 1, so both 0 and 1 can come out.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

} // namespace engine
