/*
 * Swings factor between 0 and 1 and blends the text's colour from c0 to c1 by it.
 */
#include "game/ui/TapToPlayAnim.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"

namespace Tarvik {

void TapToPlayAnim::Start() {
    text = entity().GetComponent<engine::Text>();
    c1 = engine::Color(1.0f);
    c0 = engine::Color(1.0f, 1.0f, 1.0f, minAlpha);
    if (engine::Text* label = text.Get()) label->color = c1;
}

void TapToPlayAnim::Update() {
    // MoveTowards lands exactly on its target, so comparing floats with == works here. Both start
    // at 0, so the first Update sets off towards 1.
    if (factor == targetFactor) targetFactor = targetFactor != 1.0f ? 1.0f : 0.0f;
    factor = engine::Mathf::MoveTowards(factor, targetFactor, world().clock().unscaledDeltaTime() * speed);
    if (engine::Text* label = text.Get()) label->color = c0 + (c1 - c0) * factor;
}

} // namespace Tarvik
