#include "game/scoring/BonusEffectController.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/InstanceLookup.h"

#include <algorithm>

namespace Tarvik {

BonusEffectController* BonusEffectController::Instance() {
    static engine::Ref<BonusEffectController> cache;
    return FindQuietly(cache);
}

// 2000 units clears a portrait canvas; a wide window's canvas is wider, and a part parked inside it
// would stand in its side margin.
float BonusEffectController::ParkingReach(const engine::Transform& part) const {
    const auto* canvas = entity().GetComponentInParent<engine::Canvas>();
    const auto* rect = part.entity().GetComponent<engine::RectTransform>();
    if (!canvas || !rect) return 2000.0f;
    // A 4400-wide canvas with a 600-wide part gives 2200 + 300 + 10 = 2510; a 1080-wide one gives
    // 850, so 2000 applies.
    return std::max(2000.0f, canvas->size().x * 0.5f + rect->rect().width * 0.5f + 10.0f);
}

void BonusEffectController::Start() {
    childs.clear();
    posR.clear();
    posL.clear();
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::Transform* part = transform().GetChild(i);
        childs.emplace_back(part);
        posR.push_back(part->localPosition());
        posL.push_back(part->localPosition());
    }
    Park();
    SetEnabled(false);
}

void BonusEffectController::Park() {
    for (size_t i = 0; i < childs.size(); ++i) {
        engine::Transform* part = childs[i].Get();
        if (!part) continue;
        const float reach = ParkingReach(*part);
        posR[i].x = reach;
        posL[i].x = -reach;
        part->SetLocalPosition(posL[i]);
        // Switched off while parked: a window made wider later would bring the spot into view.
        part->entity().SetActive(false);
    }
}

void BonusEffectController::Show() {
    // The window may have changed shape since the parts were parked.
    Park();
    for (const auto& part : childs)
        if (part) part->entity().SetActive(true);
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
    if (factor > 1.0f) {
        for (const auto& part : childs)
            if (part) part->entity().SetActive(false);
        SetEnabled(false);
    }
}

} // namespace Tarvik
