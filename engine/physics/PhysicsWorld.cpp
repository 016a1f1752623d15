#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Entity.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VolumePairFilter.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

namespace {
// One group and mask for every volume; rays use the same pair, or they would silently miss.
constexpr int volumeGroup = btBroadphaseProxy::DefaultFilter;
constexpr int volumeMask = btBroadphaseProxy::AllFilter;

bool Touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= PhysicsWorld::touchDistance) return true;
    return false;
}

// We only ask whether shapes touch, never how deep: the sampling penetration
// solver answers that at about half the cost of the default one on deep overlaps.
btDefaultCollisionConstructionInfo ConfigurationInfo() {
    btDefaultCollisionConstructionInfo info;
    info.m_useEpaPenetrationAlgorithm = 0;
    return info;
}

constexpr btScalar velocityPrediction = 4.0f;

// Pairs whose leaves overlap but whose true bounds do not cannot touch: skip their narrow phase.
// Contacts are cleared before each pass, so a skipped pair reads as not touching.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy& a = *pair.m_pProxy0;
    const btBroadphaseProxy& b = *pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

Collider& VolumeOf(const btCollisionObject* object) {
    return *static_cast<Collider*>(object->getUserPointer());
}
} // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : owner(world), configuration(std::make_unique<btDefaultCollisionConfiguration>(ConfigurationInfo())),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      pairFilter(std::make_unique<VolumePairFilter>()), broadphase(std::make_unique<btDbvtBroadphase>()) {
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    // Leaves stretched ahead of a moving volume let it move for a few frames before its tree
    // node must move; the narrow phase gate below keeps the looser pairs cheap.
    broadphase->setVelocityPrediction(velocityPrediction);
    dispatcher->setNearCallback(&NearCallback);
    RegisterSphereBox();
    collisionWorld =
        std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), configuration.get());
    volumes.reserve(512);
    began.reserve(256);
    scratchVolumes.reserve(64);
}

// Every volume has left by now: the world's entities go before its physics.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step() {
    SyncVolumes();
    DetectContacts();
    CollectTouches();
    DispatchBegins();
}

// Bullet leaves its sphere-box algorithm out by default and sends those pairs
// down the general convex path, several times slower for a sphere inside a
// box. The dedicated one answers "touching or not" just as well.
void PhysicsWorld::RegisterSphereBox() {
    sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere->m_swapped = true;
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
}

void PhysicsWorld::Add(Collider& volume) {
    if (volume.live) return;
    if (!volume.object) {
        volume.object = std::make_unique<btCollisionObject>();
        volume.object->setUserPointer(&volume);
    }
    // The pair filter reads the body as soon as the object is added.
    volume.live = true;
    volume.body = volume.FindBody();
    volume.parentSeen = volume.transform().parent();
    glm::vec3 scale = volume.transform().lossyScale();
    if (!volume.shape || volume.shapeDirty || scale != volume.builtScale) RebuildShape(volume, scale);
    Place(volume);
    volume.syncedStamp = volume.transform().changeStamp();
    collisionWorld->addCollisionObject(volume.object.get(), volumeGroup, volumeMask);
    volume.registryIndex = volumes.size();
    volumes.push_back(&volume);
}

void PhysicsWorld::Remove(Collider& volume) {
    if (!volume.live) return;
    collisionWorld->removeCollisionObject(volume.object.get());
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

// Files the volume under its present body; re-adding it lets the pair filter judge its pairs again.
void PhysicsWorld::Rebind(Collider& volume) {
    volume.parentSeen = volume.transform().parent();
    Rigidbody* now = volume.FindBody();
    if (now == volume.body) return;
    volume.body = now;
    collisionWorld->removeCollisionObject(volume.object.get());
    collisionWorld->addCollisionObject(volume.object.get(), volumeGroup, volumeMask);
}

void PhysicsWorld::SyncVolumes() {
    for (Collider* volume : volumes)
        if (volume->shapeDirty || volume->transform().changeStamp() != volume->syncedStamp)
            SyncVolume(*volume);
}

void PhysicsWorld::SyncVolume(Collider& volume) {
    const Transform& transform = volume.transform();
    volume.syncedStamp = transform.changeStamp();
    if (transform.parent() != volume.parentSeen) Rebind(volume);
    glm::vec3 scale = transform.lossyScale();
    if (volume.shapeDirty || scale != volume.builtScale) RebuildShape(volume, scale);
    Place(volume);
    collisionWorld->updateSingleAabb(volume.object.get());
}

void PhysicsWorld::RebuildShape(Collider& volume, const glm::vec3& scale) {
    std::unique_ptr<btCollisionShape> shape = volume.BuildShape(scale);
    volume.object->setCollisionShape(shape.get());
    // The pairs' algorithms and manifolds were made for the old shape.
    if (btBroadphaseProxy* proxy = volume.object->getBroadphaseHandle())
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
    volume.shape = std::move(shape);
    volume.builtScale = scale;
    volume.shapeDirty = false;
}

// Only the volume's origin is needed: the parent's matrix (shared by the
// siblings, usually clean) places it without rebuilding this node's own
// matrix, which nothing else may ask for this frame.
// The volume's centre goes through the whole placement, mirrors included. Its axes are the
// placement's rotation; a mirrored placement's axes are made a proper rotation by flipping one
// (every shape of ours is symmetric, so that changes nothing of its extent).
void PhysicsWorld::Place(Collider& volume) {
    const Transform& transform = volume.transform();
    const glm::mat4& toWorld = transform.localToWorldMatrix();
    const glm::vec3 origin = glm::vec3(toWorld * glm::vec4(volume.center(), 1.0f));
    glm::quat rotation = transform.rotation();
    if (glm::determinant(glm::mat3(toWorld)) < 0.0f) {
        glm::mat3 axes;
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 column = glm::vec3(toWorld[i]);
            const float length = glm::length(column);
            axes[i] = length > 1e-8f ? column / length : glm::vec3(i == 0, i == 1, i == 2);
        }
        axes[0] = -axes[0];
        rotation = glm::quat_cast(axes);
    }
    volume.object->setWorldTransform(btTransform(BulletMath::ToBullet(rotation), BulletMath::ToBullet(origin)));
}

// The collision world's own pass would refresh the bounds of every volume;
// SyncVolumes already did it for those that moved, so only the two detection
// phases run here. Without dynamics, contacts kept from earlier frames only
// mislead (a kept point can still read as touching after the shapes parted):
// every pair is asked afresh.
void PhysicsWorld::DetectContacts() {
    collisionWorld->computeOverlappingPairs();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
        dispatcher->getManifoldByIndexInternal(i)->clearManifold();
    dispatcher->dispatchAllCollisionPairs(broadphase->getOverlappingPairCache(),
                                          collisionWorld->getDispatchInfo(), dispatcher.get());
}

void PhysicsWorld::CollectTouches() {
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher->getManifoldByIndexInternal(i);
        if (Touching(manifold))
            touches.AddTouching(VolumeOf(manifold.getBody0()), VolumeOf(manifold.getBody1()));
    }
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
// Closest hit, optionally looking through triggers.
struct VolumeRayCallback : btCollisionWorld::ClosestRayResultCallback {
    VolumeRayCallback(const btVector3& from, const btVector3& to, bool hitTriggers)
        : ClosestRayResultCallback(from, to), hitTriggers(hitTriggers) {
        m_collisionFilterGroup = volumeGroup;
        m_collisionFilterMask = volumeMask;
        // The default cast is off by a millimetre or more on round shapes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        return hitTriggers || !VolumeOf(static_cast<btCollisionObject*>(proxy->m_clientObject)).isTrigger;
    }
    bool hitTriggers;
};
} // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    float directionLength = glm::length(ray.direction);
    if (!(maxDistance > 0.0f) || !(directionLength > 0.0f)) return false;
    SyncVolumes();
    float length = std::min(maxDistance, longestRay);
    btVector3 from = BulletMath::ToBullet(ray.origin);
    btVector3 to = BulletMath::ToBullet(ray.origin + ray.direction * (length / directionLength));
    VolumeRayCallback callback(from, to, hitTriggers);
    collisionWorld->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    hit.collider = &VolumeOf(callback.m_collisionObject);
    hit.point = BulletMath::ToGlm(callback.m_hitPointWorld);
    glm::vec3 normal = BulletMath::ToGlm(callback.m_hitNormalWorld);
    hit.normal = glm::dot(normal, normal) > 0.0f ? glm::normalize(normal) : normal;
    hit.distance = callback.m_closestHitFraction * length;
    return true;
}

} // namespace engine
