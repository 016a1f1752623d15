#include "game/scoring/BonusEffectController.h"

#include "engine/core/World.h"
#include "game/core/InstanceLookup.h"

#include <algorithm>

namespace Tarvik {

BonusEffectController* BonusEffectController::Instance() {
    static engine::Ref<BonusEffectController> cache;
    return FindQuietly(cache);
}

void BonusEffectController::Start() {
    childs.clear();
    posR.clear();
    posL.clear();
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::Transform* part = transform().GetChild(i);
        childs.emplace_back(part);
        engine::Vector3 right = part->localPosition();
        engine::Vector3 left = right;
        right.x = 2000.0f;
        left.x = -2000.0f;
        posR.push_back(right);
        posL.push_back(left);
        part->SetLocalPosition(left);
    }
    SetEnabled(false);
}

void BonusEffectController::Show() {
    factor = 0.0f;
    SetEnabled(true);
}

void BonusEffectController::Update() {
    factor += speed * world().clock().unscaledDeltaTime();
    for (size_t i = 0; i < childs.size(); ++i) {
        engine::Transform* part = childs[i].Get();
        if (!part) continue;
        const float t = i < anims.size() ? std::clamp(anims[i].Evaluate(factor), 0.0f, 1.0f) : 0.0f;
        part->SetLocalPosition(posL[i] + (posR[i] - posL[i]) * t);
    }
    if (factor > 1.0f) SetEnabled(false);
}

} // namespace Tarvik
