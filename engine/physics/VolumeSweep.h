#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

// The broadphase: sort and sweep along one world axis. Volumes with a body and volumes without are
// kept in two lists sorted by the low end of their bounds on that axis; from frame to frame the
// order hardly changes, so an insertion sort keeps them sorted in close to one pass. Only pairs with
// a body on at least one side are ever visited, so still scenery costs nothing against itself.
// The axis is the one along which the volumes spread the most, looked at again now and then.
// Pairs are visited in no useful order.
class VolumeSweep {
public:
    VolumeSweep();

    void Add(Collider& volume);
    void Remove(Collider& volume);
    // The volume's bounds changed (it was placed again).
    void Moved(const Collider& volume);

    // Calls visit(a, b) for every pair whose bounds overlap on all three axes, at least one of them
    // held by a body, never two of one body.
    template <typename Visit>
    void Pairs(Visit&& visit);

private:
    // A copy of what the sweep reads of a volume, so the lists are walked without visiting the volumes;
    // each volume knows its entry's index (Collider::sweepIndex).
    struct Entry {
        float low;
        float high;
        glm::vec3 min;
        glm::vec3 max;
        const Rigidbody* body;
        Collider* volume;
    };

    std::vector<Entry>& ListOf(const Collider& volume) { return volume.body ? bodies : statics; }
    void Sort(std::vector<Entry>& list);
    void ChooseAxis();
    static bool Overlap(const Entry& a, const Entry& b);

    std::vector<Entry> bodies;
    std::vector<Entry> statics;
    int axis = 2;
    int sweepsSinceAxisCheck = 0;
};

inline bool VolumeSweep::Overlap(const Entry& a, const Entry& b) {
    return a.body != b.body && a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

template <typename Visit>
void VolumeSweep::Pairs(Visit&& visit) {
    if (++sweepsSinceAxisCheck >= 64) ChooseAxis();
    Sort(bodies);
    Sort(statics);
    const size_t bodyCount = bodies.size(), staticCount = statics.size();
    size_t s = 0;
    for (size_t b = 0; b < bodyCount;) {
        if (s < staticCount && statics[s].low < bodies[b].low) {
            // A still volume whose sweep starts first meets the bodies starting within it.
            const Entry& still = statics[s++];
            for (size_t k = b; k < bodyCount && bodies[k].low <= still.high; ++k)
                if (Overlap(still, bodies[k])) visit(*still.volume, *bodies[k].volume);
            continue;
        }
        const Entry& moving = bodies[b++];
        for (size_t k = b; k < bodyCount && bodies[k].low <= moving.high; ++k)
            if (Overlap(moving, bodies[k])) visit(*moving.volume, *bodies[k].volume);
        for (size_t k = s; k < staticCount && statics[k].low <= moving.high; ++k)
            if (Overlap(moving, statics[k])) visit(*moving.volume, *statics[k].volume);
    }
}

} // namespace engine
