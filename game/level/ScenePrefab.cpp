/*
 * Stands a link where the previous one ends and switches it on, so links have to be placed in
 * chain order.
 */
#include "game/level/ScenePrefab.h"

#include "engine/core/Entity.h"
#include "engine/math/QuaternionMath.h"

namespace Tarvik {

engine::Transform& ScenePrefab::Trans() {
    if (!trans) trans = &transform();
    return *trans;
}

void ScenePrefab::Init(ScenePrefab* prevPrefab) {
    // A previous link without an end point counts as none, and this link then goes to the first
    // link's spot.
    engine::Transform* previousEnd = prevPrefab ? prevPrefab->endTrans.Get() : nullptr;
    if (previousEnd)
        Trans().SetPositionAndRotation(previousEnd->position(), previousEnd->rotation());
    else
        Trans().SetPositionAndRotation(FirstLinkPosition(), engine::QuaternionMath::Euler(0.0f, firstLinkYaw, 0.0f));
    entity().SetActive(true);
}

void ScenePrefab::Hide() {
    entity().SetActive(false);
}

} // namespace Tarvik
