#pragma once

#include "engine/core/World.h"

namespace engine {

// The service T of a world, installing the headless Default the first time
// it is asked for, so what it records stays with that world.
template <class T, class Default>
T& ServiceIn(World& world) {
    return world.services().GetOrOwn<T, Default>();
}

// The same for the current world; with no world at all one shared Default answers.
template <class T, class Default>
T& CurrentService() {
    if (World* world = World::CurrentOrNull()) return ServiceIn<T, Default>(*world);
    static Default withoutWorld;
    return withoutWorld;
}

} // namespace engine
