/*
 * Answers whether a ball counts as in play; one without a rigidbody never does.
 */
#include "game/core/FallingBall.h"

#include "engine/core/Entity.h"
#include "engine/physics/Rigidbody.h"

namespace Tarvik {

bool FallingBall::IsInPlay() const {
    const engine::Rigidbody* body = entity().GetComponent<engine::Rigidbody>();
    return body && !body->isKinematic && entity().activeInHierarchy();
}

} // namespace Tarvik
