#pragma once

#include <glm/vec2.hpp>

#include <array>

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
        held = pressedThisFrame = releasedThisFrame = false;
        claimed = true;
    }
    // The same for the back key: a window on top answers it, the game does not see it this frame.
    void ClaimKey(KeyCode key) {
        KeyState& state = keys[Index(key)];
        state.held = state.pressedThisFrame = state.releasedThisFrame = false;
    }
    // This frame's touch went to a window on top: an automatic player waits instead of tapping on.
    bool pointerClaimed() const { return claimed; }

    // Game side. Positions are in pixels, x from the left, y from the bottom.
    bool GetMouseButtonDown(int button) const { return button == 0 && pressedThisFrame; }
    bool GetMouseButton(int button) const { return button == 0 && held; }
    bool GetMouseButtonUp(int button) const { return button == 0 && releasedThisFrame; }
    glm::vec2 mousePosition() const { return position; }
    bool GetKeyDown(KeyCode key) const { return keys[Index(key)].pressedThisFrame; }
    bool GetKey(KeyCode key) const { return keys[Index(key)].held; }
    bool GetKeyUp(KeyCode key) const { return keys[Index(key)].releasedThisFrame; }
    bool anyKeyDown() const { return pressedThisFrame || keys[0].pressedThisFrame; }

private:
    struct KeyState {
        bool rawDown = false;
        bool pressedSince = false;
        bool releasedSince = false;
        bool held = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };
    static size_t Index(KeyCode) { return 0; }
    static void Edge(KeyState& state);

    bool rawDown = false;
    bool pressedSince = false;
    bool releasedSince = false;
    glm::vec2 rawPosition{0.0f};
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool claimed = false;
    glm::vec2 position{0.0f};
    std::array<KeyState, 1> keys{};
};

} // namespace engine
