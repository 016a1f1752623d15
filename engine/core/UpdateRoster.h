#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Component;

// The components that may run one per-frame hook (Update or LateUpdate), in the order they were
// registered: every started, enabled component on an active entity is on it, and so are some
// that have since gone to sleep, until a pass finds them so and lets them go. A frame then walks
// what is awake instead of every pooled object waiting inactive.
//
// A component is woken (put back in its place) whenever it may have come alive: as it starts,
// and as it is enabled or its entity activated (both queue a start, which wakes a started one).
// One woken during a pass before the pass's position waits for the next frame, one after it runs
// in this one: the same as a walk over every registered component in order.
class UpdateRoster {
public:
    // `listed` marks a component as on this roster.
    explicit UpdateRoster(bool Component::*listed) : listed(listed) { awake.reserve(1024); }

    void Wake(Component& component);
    // Runs Update (or LateUpdate) of every component that is ready, in order; sleepers leave afterwards.
    void Run(bool late);
    // Takes out those being destroyed (their memory is about to go).
    void ForgetDying();

private:
    static bool Ready(const Component& c);
    // The pass itself; true when it met a sleeper.
    template <bool late>
    bool Walk();

    static constexpr size_t notRunning = static_cast<size_t>(-1);

    bool Component::*listed;
    std::vector<Component*> awake; // by registration order
    size_t cursor = notRunning;    // the position of a pass in progress
};

} // namespace engine
