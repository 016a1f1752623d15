#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

// The broadphase: sort and sweep along one world axis. Volumes with a body and volumes without are
// kept in two lists sorted by the low end of their bounds on that axis; from frame to frame the
// order hardly changes, so an insertion sort keeps them sorted in close to one pass. Only pairs with
// a body on at least one side are ever visited, so still scenery costs nothing against itself.
// The axis is the one along which the volumes spread the most, looked at again now and then.
class VolumeSweep {
public:
    VolumeSweep();

    void Add(Collider& volume);
    void Remove(Collider& volume);

    // Calls visit(a, b) for every pair whose bounds overlap on all three axes, at least one of them
    // held by a body, never two of one body.
    template <typename Visit>
    void Pairs(Visit&& visit);

private:
    struct Entry {
        float low;
        float high;
        Collider* volume;
    };

    void Refresh(std::vector<Entry>& list);
    void ChooseAxis();
    static bool Overlap(const Collider& a, const Collider& b);

    std::vector<Entry> bodies;
    std::vector<Entry> statics;
    int axis = 2;
    int sweepsSinceAxisCheck = 0;
};

inline bool VolumeSweep::Overlap(const Collider& a, const Collider& b) {
    const VolumeShape& s = a.shape;
    const VolumeShape& t = b.shape;
    return a.body != b.body && s.boundsMin.x <= t.boundsMax.x && t.boundsMin.x <= s.boundsMax.x &&
           s.boundsMin.y <= t.boundsMax.y && t.boundsMin.y <= s.boundsMax.y && s.boundsMin.z <= t.boundsMax.z &&
           t.boundsMin.z <= s.boundsMax.z;
}

template <typename Visit>
void VolumeSweep::Pairs(Visit&& visit) {
    if (++sweepsSinceAxisCheck >= 64) ChooseAxis();
    Refresh(bodies);
    Refresh(statics);
    const size_t bodyCount = bodies.size(), staticCount = statics.size();
    size_t s = 0;
    for (size_t b = 0; b < bodyCount;) {
        if (s < staticCount && statics[s].low < bodies[b].low) {
            // A still volume whose sweep starts first meets the bodies starting within it.
            const Entry& still = statics[s++];
            for (size_t k = b; k < bodyCount && bodies[k].low <= still.high; ++k)
                if (Overlap(*still.volume, *bodies[k].volume)) visit(*still.volume, *bodies[k].volume);
            continue;
        }
        const Entry& moving = bodies[b++];
        for (size_t k = b; k < bodyCount && bodies[k].low <= moving.high; ++k)
            if (Overlap(*moving.volume, *bodies[k].volume)) visit(*moving.volume, *bodies[k].volume);
        for (size_t k = s; k < staticCount && statics[k].low <= moving.high; ++k)
            if (Overlap(*moving.volume, *statics[k].volume)) visit(*moving.volume, *statics[k].volume);
    }
}

} // namespace engine
