/*
 * Latches raw touch and key changes as they arrive, then hands them out one frame at a time.
 * BeginFrame clears the latches as it copies them, so an edge shows in a single frame. The key
 * takes the same path as the touch, through Edge.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::ReportPointer(bool down, glm::vec2 pixelPosition) {
    rawPosition = pixelPosition;
    // Repeated reports of one state raise no second edge, though the position above still updates.
    if (down == rawDown) return;
    rawDown = down;
    (down ? pressedSince : releasedSince) = true;
}

void Input::ReportKey(KeyCode key, bool down) {
    KeyState& state = keys[Index(key)];
    if (down == state.rawDown) return;
    state.rawDown = down;
    (down ? state.pressedSince : state.releasedSince) = true;
}

void Input::BeginFrame() {
    pressedThisFrame = pressedSince;
    releasedThisFrame = releasedSince;
    // A press and release between two frames still holds for the frame that sees the press.
    held = rawDown || pressedSince;
    pressedSince = releasedSince = false;
    position = rawPosition;
    claimed = false;
    for (KeyState& state : keys) Edge(state);
}

void Input::Edge(KeyState& state) {
    state.pressedThisFrame = state.pressedSince;
    state.releasedThisFrame = state.releasedSince;
    state.held = state.rawDown || state.pressedSince;
    state.pressedSince = state.releasedSince = false;
}

} // namespace engine
