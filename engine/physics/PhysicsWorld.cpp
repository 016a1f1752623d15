#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeTests.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The rotation matrix of a unit quaternion, written out.
glm::mat3 Axes(const glm::quat& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return glm::mat3(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy),  //
                     2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx),  //
                     2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy));
}
} // namespace

PhysicsWorld::PhysicsWorld(World& world) : owner(world) {
    volumes.reserve(512);
    began.reserve(256);
    scratchVolumes.reserve(64);
}

// Every volume has left by now: the world's entities go before its physics.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step() {
    SyncVolumes();
    CollectTouches();
    DispatchBegins();
}

void PhysicsWorld::Add(Collider& volume) {
    if (volume.live) return;
    volume.live = true;
    volume.placement = &volume.transform();
    volume.body = volume.FindBody();
    volume.parentSeen = volume.placement->parent();
    glm::vec3 scale = volume.placement->lossyScale();
    if (volume.shapeDirty || scale != volume.builtScale) RebuildShape(volume, scale);
    axesOf = nullptr;
    Place(volume, scale);
    volume.syncedStamp = volume.placement->changeStamp();
    sweep.Add(volume);
    volume.registryIndex = volumes.size();
    volumes.push_back(&volume);
}

void PhysicsWorld::Remove(Collider& volume) {
    if (!volume.live) return;
    sweep.Remove(volume);
    Collider* last = volumes.back();
    volumes[volume.registryIndex] = last;
    last->registryIndex = volume.registryIndex;
    volumes.pop_back();
    volume.live = false;
    touches.Forget(volume.SlotIndex());
}

void PhysicsWorld::BodyEnabled(Rigidbody& body) {
    scratchVolumes.clear();
    body.entity().GetComponentsInChildren<Collider>(scratchVolumes);
    for (Collider* volume : scratchVolumes)
        if (volume->live) Rebind(*volume);
}

void PhysicsWorld::BodyDisabled(Rigidbody& body) {
    for (Collider* volume : volumes)
        if (volume->body == &body) Rebind(*volume);
}

// Files the volume under its present body; the sweep keeps volumes with and without one apart.
void PhysicsWorld::Rebind(Collider& volume) {
    volume.parentSeen = volume.placement->parent();
    Rigidbody* now = volume.FindBody();
    if (now == volume.body) return;
    sweep.Remove(volume);
    volume.body = now;
    sweep.Add(volume);
}

void PhysicsWorld::SyncVolumes() {
    axesOf = nullptr;
    for (Collider* volume : volumes)
        if (volume->shapeDirty || volume->placement->changeStamp() != volume->syncedStamp)
            SyncVolume(*volume);
}

void PhysicsWorld::SyncVolume(Collider& volume) {
    const Transform& transform = *volume.placement;
    volume.syncedStamp = transform.changeStamp();
    if (transform.parent() != volume.parentSeen) Rebind(volume);
    glm::vec3 scale = transform.lossyScale();
    if (volume.shapeDirty || scale != volume.builtScale) RebuildShape(volume, scale);
    Place(volume, scale);
    sweep.Moved(volume);
}

void PhysicsWorld::RebuildShape(Collider& volume, const glm::vec3& scale) {
    const VolumeShape built = volume.BuildShape(scale);
    VolumeShape& shape = volume.shape;
    shape.kind = built.kind;
    shape.halfExtents = built.halfExtents;
    shape.rounding = built.rounding;
    shape.radius = built.radius;
    shape.halfLength = built.halfLength;
    shape.axis = built.axis;
    volume.builtScale = scale;
    volume.shapeDirty = false;
}

// The volume's centre goes through the whole placement, mirrors included: its local point through
// the node's own placement, then the parent's matrix (shared by the siblings, usually clean), so
// the node's own matrix, which nothing else may ask for this frame, is not rebuilt. Its axes are
// the placement's rotation; a mirrored placement (an odd number of negative scales) has its axes
// made a proper rotation by flipping one (every shape of ours is symmetric, so that changes nothing
// of its extent). A sphere needs no axes. The bounds are grown by the touch distance, so pairs that
// close still meet in the sweep.
void PhysicsWorld::Place(Collider& volume, const glm::vec3& scale) {
    const Transform& transform = *volume.placement;
    VolumeShape& shape = volume.shape;
    const glm::vec3& offset = volume.center();
    glm::vec3 local = transform.localPosition();
    if (offset != glm::vec3(0.0f)) local += transform.localRotation() * (transform.localScale() * offset);
    const Transform* parent = transform.parent();
    shape.center = parent ? glm::vec3(parent->localToWorldMatrix() * glm::vec4(local, 1.0f)) : local;
    glm::vec3 reach(shape.radius);
    if (shape.kind != VolumeShape::Kind::sphere) {
        if (scale.x * scale.y * scale.z < 0.0f) {
            const glm::mat3 linear(transform.localToWorldMatrix());
            glm::mat3 axes;
            for (int i = 0; i < 3; ++i) {
                const float length = glm::length(linear[i]);
                axes[i] = length > 1e-8f ? linear[i] / length : glm::vec3(i == 0, i == 1, i == 2);
            }
            axes[0] = -axes[0];
            shape.axes = glm::mat3_cast(glm::normalize(glm::quat_cast(axes)));
        } else {
            if (axesOf != &transform) {
                lastAxes = Axes(transform.rotation());
                axesOf = &transform;
            }
            shape.axes = lastAxes;
        }
        if (shape.kind == VolumeShape::Kind::box) {
            const glm::mat3& a = shape.axes;
            const glm::vec3& h = shape.halfExtents;
            for (int i = 0; i < 3; ++i)
                reach[i] = std::abs(a[0][i]) * h.x + std::abs(a[1][i]) * h.y + std::abs(a[2][i]) * h.z;
        } else {
            shape.halfSegment = shape.axes[shape.axis] * shape.halfLength;
            reach += glm::abs(shape.halfSegment);
        }
    }
    reach += glm::vec3(touchDistance);
    shape.boundsMin = shape.center - reach;
    shape.boundsMax = shape.center + reach;
}

// Pairs come out of the sweep in no useful order; the tracker sorts them by their volumes' ids,
// so begins are dispatched in the same order whatever the sweep did.
void PhysicsWorld::CollectTouches() {
    sweep.Pairs([this](Collider& a, Collider& b) {
        if (ShapeTests::Touching(a.shape, b.shape, touchDistance)) touches.AddTouching(a, b);
    });
    touches.Finish(began);
}

// All begins are known before the first callback runs. Destroys wait for the
// end of the frame, so the pointers stay valid; a callback can still take a
// volume out (disable it, deactivate its entity), which its live flag shows.
void PhysicsWorld::DispatchBegins() {
    for (const TouchTracker::Pair& pair : began) {
        if (!pair.a->live || !pair.b->live) continue;
        bool trigger = pair.a->isTrigger || pair.b->isTrigger;
        Notify(*pair.a, *pair.b, trigger);
        Notify(*pair.b, *pair.a, trigger);
    }
    began.clear();
}

void PhysicsWorld::Notify(Collider& volume, Collider& other, bool trigger) {
    Entity& entity = volume.entity();
    Rigidbody* body = volume.body;
    NotifyEntity(entity, other, trigger);
    if (body && &body->entity() != &entity) NotifyEntity(body->entity(), other, trigger);
}

// Disabled components hear touches too: enabled is the per-frame switch.
void PhysicsWorld::NotifyEntity(Entity& entity, Collider& other, bool trigger) {
    const auto& components = entity.Components();
    for (size_t i = 0; i < components.size() && entity.activeInHierarchy(); ++i) {
        Component& component = *components[i];
        if (!component.awoken()) continue;
        if (trigger)
            component.OnTriggerEnter(other);
        else
            component.OnCollisionEnter(other);
    }
}

namespace {
// Whether the ray's segment can meet the box at all (slabs; a zero component never leaves its slab).
bool SegmentMeetsBounds(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse,
                        float length, const VolumeShape& s) {
    float enter = 0.0f, leave = length;
    for (int i = 0; i < 3; ++i) {
        if (direction[i] == 0.0f) {
            if (origin[i] < s.boundsMin[i] || origin[i] > s.boundsMax[i]) return false;
            continue;
        }
        float t0 = (s.boundsMin[i] - origin[i]) * inverse[i];
        float t1 = (s.boundsMax[i] - origin[i]) * inverse[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}
} // namespace

// Every live volume whose bounds the ray's segment crosses gets the exact test; the nearest entry wins.
bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    float directionLength = glm::length(ray.direction);
    if (!(maxDistance > 0.0f) || !(directionLength > 0.0f)) return false;
    SyncVolumes();
    const float length = std::min(maxDistance, longestRay);
    const glm::vec3 direction = ray.direction / directionLength;
    const glm::vec3 inverse = 1.0f / direction;
    Collider* closest = nullptr;
    float best = length;
    glm::vec3 bestNormal(0.0f);
    for (Collider* volume : volumes) {
        if (!hitTriggers && volume->isTrigger) continue;
        if (!SegmentMeetsBounds(ray.origin, direction, inverse, best, volume->shape)) continue;
        float entry;
        glm::vec3 normal;
        if (ShapeTests::RayEntry(volume->shape, ray.origin, direction, best, entry, normal) &&
            (!closest || entry < best)) {
            closest = volume;
            best = entry;
            bestNormal = normal;
        }
    }
    if (!closest) return false;
    hit.collider = closest;
    hit.distance = best;
    hit.point = ray.origin + direction * best;
    hit.normal = bestNormal;
    return true;
}

} // namespace engine
