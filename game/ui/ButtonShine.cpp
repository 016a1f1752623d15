/*
 * Moves a stripe between two local positions: a routine raises factor from 0 to 1 after each
 * pause, and Update turns factor into a position.
 */
#include "game/ui/ButtonShine.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Tarvik {

void ButtonShine::Awake() {
    if (transform().childCount() > 0) trans = transform().GetChild(0);
}

void ButtonShine::OnEnable() {
    factor = 0.0f;
    StartRoutine(ShineCor());
}

void ButtonShine::OnDisable() {
    StopAllRoutines();
    factor = 1.0f; // the stripe rests at its end
}

engine::Routine ButtonShine::ShineCor() {
    for (;;) {
        co_await engine::WaitForSeconds(interval);
        factor = 0.0f;
        while (factor < 1.0f) {
            factor += world().clock().deltaTime() * speed;
            co_await engine::NextFrame();
        }
    }
}

void ButtonShine::Update() {
    // The last step can carry factor past 1, say 0.99 + 0.03 = 1.02, so the clamp stops the stripe
    // at pos1.
    if (engine::Transform* stripe = trans.Get())
        stripe->SetLocalPosition(pos0 + (pos1 - pos0) * std::clamp(factor, 0.0f, 1.0f));
}

} // namespace Tarvik
