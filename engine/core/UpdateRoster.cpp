/*
 * Runs a hook over a list sorted by registration while the hooks themselves may add to it. Wake
 * and ForgetDying both correct the shared cursor, so a pass in progress neither repeats nor skips
 * a component. The listed flag mirrors membership: every removal clears it, or Wake would ignore
 * that component from then on.
 */
#include "engine/core/UpdateRoster.h"

#include "engine/core/Component.h"
#include "engine/core/Entity.h"

#include <algorithm>
#include <cstdint>

namespace engine {

bool UpdateRoster::Ready(const Component& c) {
    return c.hasStarted && !c.destroying && c.isEnabled && c.owner->activeInHierarchy();
}

void UpdateRoster::Wake(Component& component) {
    if (component.*listed) return;
    component.*listed = true;
    const auto at = std::upper_bound(awake.begin(), awake.end(), component.registration,
                                     [](uint64_t order, const Component* other) { return order < other->registration; });
    const size_t index = static_cast<size_t>(at - awake.begin());
    awake.insert(at, &component);
    // Put in before the pass's position: the pass keeps its place on the one it is running.
    if (cursor != notRunning && index <= cursor) ++cursor;
}

template <bool late>
bool UpdateRoster::Walk() {
    bool anyAsleep = false;
    // Indexed, with the size read each turn, because a hook may insert and reallocate the vector.
    for (cursor = 0; cursor < awake.size(); ++cursor) {
        Component* c = awake[cursor];
        if (!Ready(*c))
            anyAsleep = true;
        else if constexpr (late)
            c->LateUpdate();
        else
            c->Update();
    }
    cursor = notRunning;
    return anyAsleep;
}

void UpdateRoster::Run(bool late) {
    if (!(late ? Walk<true>() : Walk<false>())) return;
    // Readiness is tested again, since a later hook may have revived a sleeper.
    std::erase_if(awake, [this](Component* c) {
        if (Ready(*c)) return false;
        c->*listed = false;
        return true;
    });
}

void UpdateRoster::ForgetDying() {
    size_t kept = 0, keptBeforeCursor = 0;
    for (size_t i = 0; i < awake.size(); ++i) {
        Component* c = awake[i];
        if (c->destroying) {
            c->*listed = false;
            continue;
        }
        if (cursor != notRunning && i < cursor) ++keptBeforeCursor;
        awake[kept++] = c;
    }
    awake.resize(kept);
    if (cursor != notRunning) cursor = keptBeforeCursor;
}

} // namespace engine
