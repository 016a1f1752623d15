/*
 * Moves the shop's row of pages with the finger and settles it on a page. Each Update first spaces
 * the pages for the current canvas, then StepSlider turns pointer travel into currentLerpFactor
 * and places the row between the first and last entries of sliderTransPoss. While blockShopButtons
 * is set the spacing still follows the screen, but dragging and snapping stand still.
 */
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BoardSwitch.h"
#include "game/meta/ShopManager.h"

#include <algorithm>
#include <cmath>

namespace Tarvik {

// Runs only while the shop is open (the back key is the game state controller's).
void ShopManager::Update() {
    FitPagesToScreen();
    if (blockShopButtons) return;
    StepSlider();
}

void ShopManager::StepSlider() {
    const engine::Input& input = world().input();
    const float x = input.mousePosition().x;
    if (input.GetMouseButtonDown(0)) {
        // Taking the start point on the press makes the first drag step measure from here, not
        // from where the previous drag ended.
        mousePosLastX = x;
        snapToPage = false;
    } else if (input.GetMouseButtonUp(0)) {
        UpdatePageMarker();
        // The row still stands where the last step put it, clamped between the end pages, so the
        // target is a real page even when the factor itself has run past 0 or 1.
        if (const engine::Transform* slider = sliderTrans.Get())
            currentLerpFactorSnapPos = GetClosesPageLerpFactorPos(slider->localPosition());
        snapToPage = true;
    } else if (input.GetMouseButton(0)) {
        currentLerpFactor += (x - mousePosLastX) * sliderMoveFactor;
        mousePosLastX = x;
    }
    // Each frame covers a share of the remaining distance; the cap at 1 keeps a long frame from
    // overshooting the page.
    if (snapToPage)
        currentLerpFactor += (currentLerpFactorSnapPos - currentLerpFactor) *
                             std::min(1.0f, snapSpeed * world().clock().unscaledDeltaTime());
    if (engine::Transform* slider = sliderTrans.Get(); slider && !sliderTransPoss.empty()) {
        const engine::Vector3 first = sliderTransPoss.front(), last = sliderTransPoss.back();
        slider->SetLocalPosition(first + (last - first) * std::clamp(currentLerpFactor, 0.0f, 1.0f));
    }
}

void ShopManager::FitPagesToScreen() {
    engine::Transform* slider = sliderTrans.Get();
    const auto* box = slider ? slider->entity().GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = box ? box->canvas() : nullptr;
    if (pageWidth <= 0.0f || !canvas) return;
    const float spacing = std::max(pageWidth, canvas->size().x);
    const size_t pages = std::min(sliderTransPoss.size(), static_cast<size_t>(slider->childCount()));
    for (size_t i = 0; i < pages; ++i) {
        // Page and row get opposite offsets that cancel out: with a spacing of 1440, page 2 sits
        // at 2880 and the row at -2880 brings it into view.
        const float x = spacing * static_cast<float>(i);
        sliderTransPoss[i] = {-x, 0.0f, 0.0f};
        if (auto* page = slider->GetChild(static_cast<int>(i))->entity().GetComponent<engine::RectTransform>())
            page->SetAnchoredPosition({x, page->anchoredPosition().y});
    }
}

int ShopManager::GetPageIndex(float lerpFactor) const {
    int best = 0;
    // The strict comparison gives a tie to the lower page: with factors 0, 0.5 and 1, a factor of
    // 0.25 yields page 0. An empty list also yields 0.
    for (size_t i = 1; i < pageFactors.size(); ++i)
        if (std::fabs(pageFactors[i] - lerpFactor) < std::fabs(pageFactors[static_cast<size_t>(best)] - lerpFactor))
            best = static_cast<int>(i);
    return best;
}

float ShopManager::GetClosesPageLerpFactorPos(const engine::Vector3& pos) const {
    if (sliderTransPoss.size() < 2) return 0.0f;
    size_t best = 0;
    for (size_t i = 1; i < sliderTransPoss.size(); ++i)
        if (glm::distance(sliderTransPoss[i], pos) < glm::distance(sliderTransPoss[best], pos)) best = i;
    return static_cast<float>(best) / static_cast<float>(sliderTransPoss.size() - 1);
}

} // namespace Tarvik
