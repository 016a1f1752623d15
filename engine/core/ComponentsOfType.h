#pragma once

#include "engine/core/World.h"

#include <cstdint>
#include <vector>

namespace engine {

// Every component of type T in a world, in the order FindObjectsOfType finds them, gathered
// again only when the world's structure changed (a component added, something freed). For
// per-frame searches: what can change without that (active, enabled, being destroyed) is
// checked by the caller, or by Live(), at each use.
template <class T>
class ComponentsOfType {
public:
    // Active ones and inactive ones alike.
    const std::vector<T*>& In(const World& world) {
        if (gatheredFrom != &world || gatheredAt != world.structureVersion()) {
            all.clear();
            world.FindObjectsOfType(all, true);
            gatheredFrom = &world;
            gatheredAt = world.structureVersion();
        }
        return all;
    }

    // What FindObjectsOfType without inactive ones would keep.
    static bool Live(const T& component) {
        const Entity& entity = component.entity();
        return !component.IsBeingDestroyed() && !entity.IsBeingDestroyed() && entity.activeInHierarchy();
    }

private:
    std::vector<T*> all;
    const World* gatheredFrom = nullptr;
    uint64_t gatheredAt = 0;
};

} // namespace engine
