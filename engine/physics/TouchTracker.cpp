/*
 * Collects the pairs touching in a frame and reports those absent from the frame before.
 * AddTouching fills current in any order; Finish sorts it, walks it against the sorted keys in
 * previous, then stores its keys there. Forget edits previous alone and keeps its order.
 */
#include "engine/physics/TouchTracker.h"

#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

TouchTracker::TouchTracker() {
    current.reserve(512);
    previous.reserve(512);
}

void TouchTracker::AddTouching(Collider& first, Collider& second) {
    uint32_t idFirst = first.SlotIndex();
    uint32_t idSecond = second.SlotIndex();
    // The smaller id goes in the high half, so (7, 3) and (3, 7) both give the key (3 << 32) | 7
    // and count as one pair.
    if (idFirst > idSecond) {
        current.push_back({(uint64_t{idSecond} << 32) | idFirst, &second, &first});
    } else {
        current.push_back({(uint64_t{idFirst} << 32) | idSecond, &first, &second});
    }
}

void TouchTracker::Finish(std::vector<Pair>& began) {
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(current.begin(), current.end(), byKey);
    // One manifold per pair is the rule for our convex shapes, but a duplicate must never report twice.
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                  current.end());
    began.clear();
    // Both lists ascend, so last never steps back: with keys 2, 5 before and 5, 8 now, only 8 is
    // reported.
    auto last = previous.begin();
    for (const Pair& pair : current) {
        while (last != previous.end() && *last < pair.key) ++last;
        if (last == previous.end() || *last != pair.key) began.push_back(pair);
    }
    previous.clear();
    for (const Pair& pair : current) previous.push_back(pair.key);
    current.clear();
}

void TouchTracker::Forget(uint32_t volumeId) {
    std::erase_if(previous, [volumeId](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == volumeId || static_cast<uint32_t>(key) == volumeId;
    });
}

} // namespace engine
