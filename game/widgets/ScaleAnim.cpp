/*
 * Moves factor back and forth between 0 and 1 and scales the element from s0 to s1 by it; Disable
 * puts the full scale back.
 */
#include "game/widgets/ScaleAnim.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace Tarvik {

void ScaleAnim::Awake() {
    if (initialized) return;
    initialized = true;
    s1 = transform().localScale();
    s0 = s1 * minScale;
}

void ScaleAnim::Update() {
    // The exact comparison works because MoveTowards lands on the target without passing it.
    if (factor == targetFactor) targetFactor = targetFactor != 1.0f ? 1.0f : 0.0f;
    factor = engine::Mathf::MoveTowards(factor, targetFactor, world().clock().unscaledDeltaTime() * speed);
    transform().SetLocalScale(s0 + (s1 - s0) * factor);
}

void ScaleAnim::Enable() {
    factor = targetFactor = 0.0f;
    SetEnabled(true);
}

void ScaleAnim::Disable() {
    SetEnabled(false);
    transform().SetLocalScale(s1);
}

} // namespace Tarvik
