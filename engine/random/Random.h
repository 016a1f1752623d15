#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The engine's one random sequence: xoshiro128** seeded through splitmix32, with its own mapping to
// ranges so a seed gives the same values with every compiler and standard library (std::
// distributions differ between them). Not thread safe; the game draws from the main thread only.
class Random {
public:
    // The whole generator; save it to replay a sequence from that point.
    struct State {
        std::array<std::uint32_t, 4> words{};
        bool operator==(const State&) const = default;
    };

    static void InitState(int seed);
    static State GetState();
    // An all-zero state would only ever produce zeros; it is refused, logged, and seed 0 is used.
    static void SetState(const State& state);

    static std::uint32_t NextUInt();
    // A value in [min, max). Range(a, a) is a. With max < min the range is read the other way
    // round: the value lies in (max, min], that is max + 1 .. min.
    static int Range(int min, int max);
    // A value in [min, max] with both bounds included (either order).
    static float Range(float min, float max);
    // A value in [0, 1], both included.
    static float Value();

private:
    static State state;
};

} // namespace engine
