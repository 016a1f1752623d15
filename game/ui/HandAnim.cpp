/*
 * Two image sets take turns: each change shows one, hides the other and sets the time that Update
 * compares with the clock.
 */
#include "game/ui/HandAnim.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace Tarvik {

namespace {

void SetShown(std::vector<engine::Ref<engine::Image>>& images, bool shown) {
    for (auto& image : images)
        if (engine::Image* i = image.Get()) i->SetEnabled(shown);
}

} // namespace

void HandAnim::Start() { ChangeFrame(); }

void HandAnim::Update() {
    if (world().clock().unscaledTime() > nextFrameChange) ChangeFrame();
}

void HandAnim::ChangeFrame() {
    SetShown(frame0, !bFrame1);
    SetShown(frame1, bFrame1);
    // Flipped after use, so with the default false the first change shows frame0.
    bFrame1 = !bFrame1;
    nextFrameChange = world().clock().unscaledTime() + frameInterval;
}

} // namespace Tarvik
