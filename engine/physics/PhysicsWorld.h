#pragma once

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TouchTracker.h"
#include "engine/physics/VolumeSweep.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Collider;
class Entity;
class Rigidbody;
class Transform;
class World;

// The collision world (no dynamics). Live volumes are the enabled colliders
// of active entities. Step runs once a frame, before Update:
//   1. sync: volumes whose transform changed (or whose shape did) take their
//      new placement and bounds; a resting volume costs one stamp check
//   2. broadphase (VolumeSweep) and the exact tests of ShapeTests
//   3. the pairs touching now (solids at a distance <= touchDistance)
//   4. against last frame's pairs: the ones that began
//   5. dispatch: OnTriggerEnter when either volume is a trigger, otherwise
//      OnCollisionEnter, to every component of each volume's entity and of
//      the entity of its body when that is another one; each side is told of
//      the other volume.
// A pair counts only when one side has a body, and never within one body.
class PhysicsWorld {
public:
    // Volumes closer than this count as touching.
    static constexpr float touchDistance = 1e-3f;
    // Longer rays are cut to this length.
    static constexpr float longestRay = 1e5f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step();

    // Closest volume along the ray within maxDistance; triggers can be skipped (the ray then
    // goes through them), and a volume the ray starts in is not hit. Volumes moved since the
    // last step are synced first.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers = true);

    int liveVolumeCount() const { return static_cast<int>(volumes.size()); }
    // Pairs touching at the last step.
    int touchingPairCount() const { return touches.touchingCount(); }
    World& world() const { return owner; }

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& volume);
    void Remove(Collider& volume);
    void BodyEnabled(Rigidbody& body);
    void BodyDisabled(Rigidbody& body);

    void SyncVolumes();
    void SyncVolume(Collider& volume);
    static void RebuildShape(Collider& volume, const glm::vec3& scale);
    void Place(Collider& volume, const glm::vec3& scale);
    void Rebind(Collider& volume);
    void CollectTouches();
    void DispatchBegins();
    void Notify(Collider& volume, Collider& other, bool trigger);
    static void NotifyEntity(Entity& entity, Collider& other, bool trigger);

    World& owner;
    VolumeSweep sweep;
    // The last placement's axes within one sync pass: volumes of one entity share them.
    const Transform* axesOf = nullptr;
    glm::mat3 lastAxes{1.0f};
    std::vector<Collider*> volumes; // live ones; Collider::registryIndex is the slot
    TouchTracker touches;
    std::vector<TouchTracker::Pair> began;
    std::vector<Collider*> scratchVolumes;
};

} // namespace engine
