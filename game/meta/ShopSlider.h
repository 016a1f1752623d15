#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

#include <functional>
#include <vector>

namespace engine {
class Input;
}

namespace Tarvik {

// The shop's row of pages under the finger: dragged by the pointer's travel, snapped to the
// nearest page when the finger lifts. Where the row stands is a factor from 0 (first page) to 1
// (last page).
class ShopSlider {
public:
    engine::Ref<engine::Transform> trans; // the row; its children are the pages, theirs the cars
    std::vector<engine::Vector3> positions; // the row's local position that shows each page
    // Distance between the pages at the reference layout; on wider screens the pages spread to the
    // screen's width so only the current one is in view. 0 keeps the pages where they are.
    float pageWidth = 0.0f;
    std::vector<float> pageFactors;
    float currentLerpFactor = 0.0f;
    float moveFactor = 0.1f; // factor per pixel of finger travel
    float snapSpeed = 8.0f;
    bool snapToPage = false;
    float currentLerpFactorSnapPos = 0.0f;

    // Spaces the pages' factors evenly; returns how many cars the pages hold.
    int SetUp();
    // One frame of the finger: a press starts a drag, a held finger drags, a lift calls onLift
    // (the row still where the finger left it) and then snaps to the nearest page.
    void Step(const engine::Input& input, float unscaledDeltaTime, const std::function<void()>& onLift);
    void FitPagesToScreen();
    int GetPageIndex(float lerpFactor) const;
    float GetClosesPageLerpFactorPos(const engine::Vector3& pos) const;

private:
    float mousePosLastX = 0.0f;
};

} // namespace Tarvik
