#pragma once

#include <cstdint>

namespace engine {

class World;

// A 64-bit fingerprint of a world's state: its clocks, the random generator, and every entity's
// active flag and placement. Two runs with the same fingerprint after every frame went the same
// way; the first frame whose fingerprints differ is where a replay parted from its recording.
class StateDigest {
public:
    static std::uint64_t Of(World& world);
};

} // namespace engine
