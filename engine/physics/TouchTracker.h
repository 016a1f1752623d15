#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

// Which volume pairs touch, frame to frame. Each frame's pairs are gathered,
// sorted by a 64-bit key made of the two volumes' ids, and compared with the
// last frame's sorted keys to find the pairs that began touching. The lists
// keep their capacity, so steady play does not allocate.
class TouchTracker {
public:
    struct Pair {
        uint64_t key;
        Collider* a; // the volume with the smaller id
        Collider* b;
    };

    TouchTracker();

    void AddTouching(Collider& first, Collider& second);
    // Ends the frame's gathering: began receives the pairs that did not touch
    // last frame, and this frame's pairs become the last frame's.
    void Finish(std::vector<Pair>& began);
    // A volume that leaves the world forgets its pairs, so it reports again when it is back.
    void Forget(uint32_t volumeId);

    int touchingCount() const { return static_cast<int>(previous.size()); }

private:
    std::vector<Pair> current;
    std::vector<uint64_t> previous; // sorted
};

} // namespace engine
