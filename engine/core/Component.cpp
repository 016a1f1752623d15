/*
 * Turns enable and disable requests into hook calls, and hands routines and timed calls to the
 * world with this component as their owner, so they can later be stopped or cancelled per
 * component. SetEnabled stores the flag first and sends hooks only when the entity is active and
 * the component has awoken; SendEnable and SendDisable share enableSent to keep OnEnable and
 * OnDisable paired.
 */
#include "engine/core/Component.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform(); }
World& Component::world() const { return owner->world(); }

bool Component::isActiveAndEnabled() const { return isEnabled && owner->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (value == isEnabled) return;
    isEnabled = value;
    // When hooks cannot run yet, the stored flag is enough: Entity::Activate and Attach read it
    // before calling SendEnable.
    if (!owner->activeInHierarchy() || !hasAwoken || inBuildBatch || destroying) return;
    if (value) {
        SendEnable();
        world().QueueStart(*this);
    } else {
        SendDisable();
    }
}

void Component::SendEnable() {
    if (enableSent) return;
    // Set before the hook, so an OnEnable that calls SetEnabled(false) still gets its OnDisable.
    enableSent = true;
    OnEnable();
}

void Component::SendDisable() {
    if (!enableSent) return;
    enableSent = false;
    OnDisable();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner->activeInHierarchy() || destroying) {
        Log::Error("Routine not started: entity \"" + owner->name() + "\" is inactive");
        return 0;
    }
    return world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) { world().routines().Stop(id, this); }
void Component::StopAllRoutines() { world().routines().StopAll(this); }

void Component::Invoke(const std::string& name, std::function<void()> call, float delay) {
    // Its calls were cancelled as it ended; a new one would outlive it.
    if (destroying) return;
    world().timedCalls().Add(this, name, std::move(call), world().clock().timeAsDouble() + delay);
}

void Component::CancelInvoke(const std::string& name) { world().timedCalls().Cancel(this, name); }
void Component::CancelInvoke() { world().timedCalls().CancelAll(this); }
bool Component::IsInvoking(const std::string& name) const { return owner->world().timedCalls().IsPending(this, name); }

} // namespace engine
