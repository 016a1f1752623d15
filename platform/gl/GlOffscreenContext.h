#pragma once

#include <string>

struct SDL_Window;

namespace platform {

// A hidden SDL window with a GL 3.3 core context, for drawing without showing anything: tests,
// screenshots. With SDL_VIDEODRIVER=offscreen it needs no display.
class GlOffscreenContext {
public:
    GlOffscreenContext() = default;
    ~GlOffscreenContext();
    GlOffscreenContext(const GlOffscreenContext&) = delete;
    GlOffscreenContext& operator=(const GlOffscreenContext&) = delete;

    // Empty when the context is current, else why it is not (also logged).
    std::string Open(int width, int height);

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool sdlStarted = false;
};

} // namespace platform
