#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class KeyCode { escape = 27 }; // the phone's back key arrives as escape

// The primary touch (mouse button 0) and the back key, as seen by one frame.
// Back ends report raw changes between frames; BeginFrame turns them into
// this frame's pressed / held / released edges, so a tap that starts and ends
// between two frames still reads as pressed and released once.
class Input {
public:
    // Back-end side.
    void ReportPointer(bool down, glm::vec2 pixelPosition);
    void ReportPointerPosition(glm::vec2 pixelPosition) { rawPosition = pixelPosition; }
    void ReportKey(KeyCode key, bool down);
    void BeginFrame();
    // A window on top of the game (a host's ad or dialog) has the touch for this frame: the game
    // sees neither a held touch nor its edges. Called after BeginFrame, before anything reads it.
    void ClaimPointer() {
        pointer.Claim();
        claimed = true;
    }
    // The same for the back key: a window on top answers it, the game does not see it this frame.
    void ClaimKey(KeyCode) { backKey.Claim(); }
    // This frame's touch went to a window on top: an automatic player waits instead of tapping on.
    bool pointerClaimed() const { return claimed; }

    // Game side. Positions are in pixels, x from the left, y from the bottom.
    bool GetMouseButtonDown(int button) const { return button == 0 && pointer.pressedThisFrame; }
    bool GetMouseButton(int button) const { return button == 0 && pointer.held; }
    bool GetMouseButtonUp(int button) const { return button == 0 && pointer.releasedThisFrame; }
    glm::vec2 mousePosition() const { return position; }
    // The back key is the only key.
    bool GetKeyDown(KeyCode) const { return backKey.pressedThisFrame; }
    bool GetKey(KeyCode) const { return backKey.held; }
    bool GetKeyUp(KeyCode) const { return backKey.releasedThisFrame; }
    bool anyKeyDown() const { return pointer.pressedThisFrame || backKey.pressedThisFrame; }

private:
    // One button's raw changes since the last frame, and the edges the current frame sees.
    struct ButtonEdges {
        bool rawDown = false;
        bool pressedSince = false;
        bool releasedSince = false;
        bool held = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;

        void Report(bool down);
        void BeginFrame();
        void Claim() { held = pressedThisFrame = releasedThisFrame = false; }
    };

    ButtonEdges pointer;
    ButtonEdges backKey;
    glm::vec2 rawPosition{0.0f};
    glm::vec2 position{0.0f};
    bool claimed = false;
};

} // namespace engine
