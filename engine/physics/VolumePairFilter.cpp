#include "engine/physics/VolumePairFilter.h"

#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

namespace {
const Collider& VolumeOf(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return *static_cast<const Collider*>(object->getUserPointer());
}
} // namespace

bool VolumePairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Unequal bodies means: at least one body, and not the same one.
    return VolumeOf(proxy0).attachedRigidbody() != VolumeOf(proxy1).attachedRigidbody();
}

} // namespace engine
