#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    live = true;
    world().physics().BodyEnabled(*this);
}

// Volumes filed under this body move to the next body up, or become static.
void Rigidbody::OnDisable() {
    live = false;
    world().physics().BodyDisabled(*this);
}

} // namespace engine
