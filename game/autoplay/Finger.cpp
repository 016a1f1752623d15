/*
 * Turns holds and taps into pointer reports for the world's input, one report per call.
 */
#include "game/autoplay/Finger.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Tarvik {

engine::Vector2 Finger::CentreOf(const engine::RectTransform& rect) {
    return rect.ScreenRect().center();
}

void Finger::Hold(engine::World& world, bool pressed) {
    down = pressed;
    tapDown = false;
    const engine::Screen& screen = world.screen();
    world.input().ReportPointer(pressed, {screen.width * 0.5f, screen.height * 0.5f});
}

bool Finger::Tap(engine::World& world, engine::Vector2 at) {
    // A hold is down without tapDown, so it is lifted first; a tap after a hold takes three calls.
    if (down && !tapDown) {
        Hold(world, false);
        return false;
    }
    tapDown = !tapDown;
    down = tapDown;
    world.input().ReportPointer(tapDown, at);
    return !tapDown;
}

} // namespace Tarvik
