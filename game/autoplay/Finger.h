#pragma once

#include "engine/math/MathTypes.h"

namespace engine {
class RectTransform;
class World;
} // namespace engine

namespace Tarvik {

// One finger on the screen, as the bots and the tests touch it: held in the middle of the screen,
// or tapping a button where it stands (pressed on one frame, released on the next).
class Finger {
public:
    // The centre of a button's rect on screen, in pixels.
    static engine::Vector2 CentreOf(const engine::RectTransform& rect);

    // Down or up in the middle of the screen: inside the main menu's tap zone, on no button.
    void Hold(engine::World& world, bool down);
    // One half of a tap at `at`: the press on the first call, the release on the next; true on the
    // release. A finger still held from play comes up first (that call is no half of the tap).
    bool Tap(engine::World& world, engine::Vector2 at);
    // The same at the rect's centre as it stands at each call.
    bool Tap(engine::World& world, const engine::RectTransform& rect) { return Tap(world, CentreOf(rect)); }

    bool IsDown() const { return down; }

private:
    bool down = false;
    bool tapDown = false; // a tap's press is down, to be released on the next call
};

} // namespace Tarvik
