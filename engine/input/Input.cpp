#include "engine/input/Input.h"

namespace engine {

void Input::ReportPointer(bool down, glm::vec2 pixelPosition) {
    rawPosition = pixelPosition;
    pointer.Report(down);
}

void Input::ReportKey(KeyCode, bool down) { backKey.Report(down); }

void Input::BeginFrame() {
    pointer.BeginFrame();
    backKey.BeginFrame();
    position = rawPosition;
    claimed = false;
}

void Input::ButtonEdges::Report(bool down) {
    if (down == rawDown) return;
    rawDown = down;
    (down ? pressedSince : releasedSince) = true;
}

void Input::ButtonEdges::BeginFrame() {
    pressedThisFrame = pressedSince;
    releasedThisFrame = releasedSince;
    // A press and release between two frames still holds for the frame that sees the press.
    held = rawDown || pressedSince;
    pressedSince = releasedSince = false;
}

} // namespace engine
