/*
 * Keeps a collider's place in the physics world in step with its life: enabling adds it, disabling
 * or destroying removes it. The destructor removes it only if it is still live. Its body is the
 * stored one while live and is searched for on demand otherwise.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

// A volume that never got its leaving hooks (its world is being torn down) still leaves.
Collider::~Collider() {
    if (live) world().physics().Remove(*this);
}

void Collider::SetCenter(const glm::vec3& value) {
    localCenter = value;
    syncedStamp = 0;
}

Rigidbody* Collider::attachedRigidbody() const { return live ? body : FindBody(); }

Rigidbody* Collider::FindBody() const {
    // The search starts at the collider's own entity and goes up, so the nearest body that holds
    // volumes wins and others are passed over.
    for (Transform* node = &transform(); node; node = node->parent())
        if (Rigidbody* found = node->entity().GetComponent<Rigidbody>(); found && found->holdsVolumes())
            return found;
    return nullptr;
}

void Collider::OnEnable() { world().physics().Add(*this); }
void Collider::OnDisable() { world().physics().Remove(*this); }
void Collider::OnDestroy() { world().physics().Remove(*this); }

} // namespace engine
