/*
 * Counts points, writes the number and makes it pop. AddPoint resets factor and enables the
 * component; Update plays animCurve over factor 0 to 1 and then disables it, so it runs only while
 * a pop is on. When a level starts loading the pop stops, and the count is cleared only if the
 * chunk is 0.
 */
#include "game/scoring/PointsManager.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"

#include <algorithm>
#include <charconv>

namespace Tarvik {

PointsManager* PointsManager::Instance() {
    static engine::Ref<PointsManager> cache;
    return FindQuietly(cache);
}

void PointsManager::Start() {
    if (engine::Text* text = pointTxt.Get()) {
        pointTxtTrans = &text->transform();
        // The text's own scale is taken as the resting size, and the pop reaches towards twice
        // that.
        scale0 = text->transform().localScale();
        scale1 = 2.0f * scale0;
    }
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get())
        levels->OnLevelLoadStarts.Join(this, &PointsManager::HandleLevelStartLoading);
    SetDisplay(0, true);
    SetEnabled(false);
}

void PointsManager::OnDestroy() {
    if (LevelManager* levels = joinedLevels.Get())
        levels->OnLevelLoadStarts.Leave(this, &PointsManager::HandleLevelStartLoading);
}

void PointsManager::HandleLevelStartLoading() {
    if (LevelManager::currentLevelChunkID == 0) {
        points = 0;
        SetDisplay(0, true);
    }
    SetEnabled(false);
}

void PointsManager::AddPoint() {
    points += 1;
    SetDisplay(points, false);
    factor = 0.0f;
    SetEnabled(true);
}

void PointsManager::Update() {
    // Disabling does not cut this call short: the scale is still set once more with the factor
    // clamped to 1, so the number rests at the curve's end value.
    if (factor > 1.0f) SetEnabled(false);
    if (engine::Transform* display = pointTxtTrans.Get()) {
        const float blend = animCurve.Evaluate(std::clamp(factor, 0.0f, 1.0f));
        display->SetLocalScale(scale0 + (scale1 - scale0) * blend);
    }
    factor += speed * world().clock().unscaledDeltaTime();
}

void PointsManager::SetDisplay(int value, bool empty) {
    engine::Text* text = pointTxt.Get();
    if (!text) return;
    if (empty) {
        text->text.clear();
        return;
    }
    // An int of 32 bits needs at most 11 characters with its sign. No terminator is written, so
    // the length comes from written.ptr.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text->text.assign(digits, written.ptr);
}

} // namespace Tarvik
