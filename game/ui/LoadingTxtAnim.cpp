/*
 * Start and a timer polled in Update both lead to Change, which writes the label, steps the suffix
 * and sets the next time.
 */
#include "game/ui/LoadingTxtAnim.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace Tarvik {

void LoadingTxtAnim::Start() {
    if (!text) text = entity().GetComponent<engine::Text>();
    Change();
}

void LoadingTxtAnim::Update() {
    if (world().clock().time() > nextChangeTime) Change();
}

void LoadingTxtAnim::Change() {
    if (engine::Text* label = text.Get())
        label->text = suffixes.empty() ? txt : txt + suffixes[static_cast<size_t>(currentSuffixIndex)];
    // Wraps round: three suffixes give 0, 1, 2, 0. An empty list would divide by zero.
    if (!suffixes.empty()) currentSuffixIndex = (currentSuffixIndex + 1) % static_cast<int>(suffixes.size());
    nextChangeTime = world().clock().time() + changeInterval;
}

} // namespace Tarvik
