#pragma once

#include "platform/gl/GlApi.h"

namespace platform {

// An off-screen multisampled colour and depth target the frame is drawn into, resolved into the
// window's framebuffer at the end: smooth road and rail edges even where the window system offers
// no multisampled visual (Xvfb, the offscreen driver). With 0 samples it does nothing.
class GlMultisampleTarget {
public:
    GlMultisampleTarget() = default;
    ~GlMultisampleTarget();
    GlMultisampleTarget(const GlMultisampleTarget&) = delete;
    GlMultisampleTarget& operator=(const GlMultisampleTarget&) = delete;

    // Binds the target for drawing, (re)made for this size; false (and framebuffer 0 bound) when the
    // samples are off or the driver refuses.
    bool Begin(int width, int height, int samples);
    // Copies the resolved frame into framebuffer 0.
    void Resolve();

private:
    void Release();

    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool failed = false;
};

} // namespace platform
