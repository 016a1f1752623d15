#pragma once

#include "platform/gl/GlApi.h"

namespace platform {

// A smaller colour and depth target the 3D scene is drawn into when the window's full resolution
// costs more than the frame can afford, scaled up over the whole window afterwards (filtered, no
// border) so the UI can be drawn over it at the window's own resolution.
class GlSceneTarget {
public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // Binds the target for drawing, (re)made for `scale` of the window per side; false (nothing bound)
    // at full scale or when the driver refuses it (logged once).
    bool Begin(int windowWidth, int windowHeight, float scale);
    int width() const { return targetWidth; }
    int height() const { return targetHeight; }
    // Scales what was drawn up over framebuffer 0's whole window and binds framebuffer 0.
    void Present(int windowWidth, int windowHeight);

private:
    void Release();
    static bool ScreenIsMultisampled();

    GLuint framebuffer = 0, color = 0, depth = 0;
    int targetWidth = 0, targetHeight = 0;
    bool failed = false;
};

} // namespace platform
