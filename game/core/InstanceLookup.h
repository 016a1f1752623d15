#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <string>

namespace Tarvik {

// The scene's one object of type T: searched for while none is cached, then
// cached until it dies. Not finding it is logged and answered with null, and the
// caller goes on without it.
template <class T>
T* FindInstance(engine::Ref<T>& cache, const char* className) {
    if (T* cached = cache.Get()) return cached;
    engine::World* world = engine::World::CurrentOrNull();
    T* found = world ? world->FindObjectOfType<T>() : nullptr;
    if (!found) {
        engine::Log::Error(std::string("[Kelvo] ") + className + " not found!");
        return nullptr;
    }
    cache = found;
    return found;
}

// The same search without the error line, for optional objects (the level layout
// is absent between two loads).
template <class T>
T* FindQuietly(engine::Ref<T>& cache) {
    if (T* cached = cache.Get()) return cached;
    engine::World* world = engine::World::CurrentOrNull();
    T* found = world ? world->FindObjectOfType<T>() : nullptr;
    cache = found;
    return found;
}

} // namespace Tarvik
