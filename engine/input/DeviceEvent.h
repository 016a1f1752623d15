#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

// One thing the device reported between two frames: the finger, the back key, the window's
// focus and pause, its size, a request to quit, how long a frame took to draw. Front ends hand
// these to DeviceEvents::Apply, which is also where a recording hears them.
struct DeviceEvent {
    enum class Kind : std::uint8_t {
        pointerDown,
        pointerUp,
        pointerMove,
        backDown,
        backUp,
        focusGained,
        focusLost,
        paused,
        resumed,
        resized,
        quit,
        drawn,
    };

    Kind kind = Kind::pointerMove;
    glm::vec2 position{0.0f}; // pointer kinds: pixels, x from the left, y from the bottom
    int width = 0;            // resized
    int height = 0;
    float drawMs = 0.0f; // drawn: one frame's drawing time
    int step = 0;        // drawn: the RenderQuality step it was drawn at
};

} // namespace engine
