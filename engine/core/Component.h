#pragma once

#include "engine/core/Object.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Entity;
class Transform;
class World;
class Collider;

// Base of all behaviour. Hooks run in the order of the frame (see World::Step):
// Awake when the entity first becomes active, OnEnable/OnDisable as the
// component becomes (in)active, Start before the first Update, then Update
// and LateUpdate each frame while enabled on an active entity.
class Component : public Object {
public:
    ~Component() override;

    Entity& entity() const { return *owner; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Runs the routine at once up to its first wait; it is then stepped once a
    // frame until it ends, is stopped, or the entity is deactivated.
    // Returns 0 (and logs) when the entity is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Timed call by name on game time; every pending call of a name fires. Names up to 15
    // characters and calls capturing up to 16 bytes do not allocate.
    void Invoke(const std::string& name, std::function<void()> call, float delay);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    bool IsBeingDestroyed() const { return destroying; }
    bool awoken() const { return hasAwoken; }
    bool started() const { return hasStarted; }

protected:
    Component() = default;

private:
    friend class Entity;
    friend class World;
    friend class UpdateRoster;

    // OnDisable only ever follows an OnEnable, and OnEnable never comes twice in a
    // row, whatever a hook switches meanwhile (a component may disable itself in Awake).
    void SendEnable();
    void SendDisable();

    Entity* owner = nullptr;
    bool isEnabled = true;
    bool hasAwoken = false;
    bool hasStarted = false;
    bool enableSent = false; // OnEnable ran and OnDisable has not since
    bool inBuildBatch = false; // hooks wait until its builder finishes
    bool updates = false;      // overrides Update
    bool lateUpdates = false;  // overrides LateUpdate
    bool destroying = false;
    bool startQueued = false;  // waiting in the world's start queue
    bool onUpdateRoster = false;
    bool onLateUpdateRoster = false;
    uint64_t registration = 0; // the order of the per-frame hooks: registration order
};

} // namespace engine
