/*
 * Holds the dragging and snapping of a page row apart from the shop that owns it. The owner fills
 * positions before SetUp, which derives the page factors from their number. FitPagesToScreen
 * rewrites those positions, so calling it ahead of Step places the row by the new spacing in the
 * same frame. Step then carries the finger's travel through currentLerpFactor to the row.
 */
#include "game/meta/ShopSlider.h"

#include "engine/core/Entity.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Tarvik {

int ShopSlider::SetUp() {
    const size_t pages = positions.size();
    pageFactors.assign(pages, 0.0f);
    // Four pages get 0, 1/3, 2/3 and 1; a single page keeps 0, because the loop condition stops it
    // before the division by zero.
    for (size_t i = 0; i < pages && pages > 1; ++i) pageFactors[i] = static_cast<float>(i) / static_cast<float>(pages - 1);
    int cars = 0;
    if (engine::Transform* row = trans.Get())
        for (int page = 0; page < row->childCount(); ++page) cars += row->GetChild(page)->childCount();
    return cars;
}

void ShopSlider::Step(const engine::Input& input, float unscaledDeltaTime, const std::function<void()>& onLift) {
    const float x = input.mousePosition().x;
    if (input.GetMouseButtonDown(0)) {
        mousePosLastX = x;
        snapToPage = false;
    } else if (input.GetMouseButtonUp(0)) {
        // onLift is called without a check, so it must hold a function. It runs before the snap
        // target changes, so it still sees the previous target.
        onLift();
        if (const engine::Transform* row = trans.Get()) currentLerpFactorSnapPos = GetClosesPageLerpFactorPos(row->localPosition());
        snapToPage = true;
    } else if (input.GetMouseButton(0)) {
        // The factor is not clamped here, only where the row is placed. At the default 0.1 per
        // pixel, 5 pixels move it by 0.5, half of the whole row.
        currentLerpFactor += (x - mousePosLastX) * moveFactor;
        mousePosLastX = x;
    }
    // At the default speed of 8, a frame of 0.02 s closes 16% of the gap, and one of 0.125 s or
    // longer lands on the target.
    if (snapToPage)
        currentLerpFactor += (currentLerpFactorSnapPos - currentLerpFactor) * std::min(1.0f, snapSpeed * unscaledDeltaTime);
    if (engine::Transform* row = trans.Get(); row && !positions.empty()) {
        const engine::Vector3 first = positions.front(), last = positions.back();
        row->SetLocalPosition(first + (last - first) * std::clamp(currentLerpFactor, 0.0f, 1.0f));
    }
}

void ShopSlider::FitPagesToScreen() {
    engine::Transform* row = trans.Get();
    const auto* box = row ? row->entity().GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = box ? box->canvas() : nullptr;
    if (pageWidth <= 0.0f || !canvas) return;
    const float spacing = std::max(pageWidth, canvas->size().x);
    // Positions and children may differ in number; only the pairs present in both are moved.
    const size_t pages = std::min(positions.size(), static_cast<size_t>(row->childCount()));
    for (size_t i = 0; i < pages; ++i) {
        const float x = spacing * static_cast<float>(i);
        positions[i] = {-x, 0.0f, 0.0f};
        if (auto* page = row->GetChild(static_cast<int>(i))->entity().GetComponent<engine::RectTransform>())
            page->SetAnchoredPosition({x, page->anchoredPosition().y});
    }
}

int ShopSlider::GetPageIndex(float lerpFactor) const {
    int best = 0;
    for (size_t i = 1; i < pageFactors.size(); ++i)
        if (std::fabs(pageFactors[i] - lerpFactor) < std::fabs(pageFactors[static_cast<size_t>(best)] - lerpFactor))
            best = static_cast<int>(i);
    return best;
}

float ShopSlider::GetClosesPageLerpFactorPos(const engine::Vector3& pos) const {
    // One page or none has no span to divide by, so the factor stays at the first page.
    if (positions.size() < 2) return 0.0f;
    size_t best = 0;
    for (size_t i = 1; i < positions.size(); ++i)
        if (glm::distance(positions[i], pos) < glm::distance(positions[best], pos)) best = i;
    return static_cast<float>(best) / static_cast<float>(positions.size() - 1);
}

} // namespace Tarvik
