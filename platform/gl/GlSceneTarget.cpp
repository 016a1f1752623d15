/*
 * Lends the 3D scene a smaller framebuffer and stretches the result over the window. When Begin
 * returns true, draw at width() by height() and then call Present; when it returns false, draw
 * straight to the window and skip Present. The renderbuffers are kept between frames and remade
 * when the computed size changes. A refusal sets a flag that stays set, so later calls return
 * false at once.
 */
#include "platform/gl/GlSceneTarget.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

GlSceneTarget::~GlSceneTarget() { Release(); }

// The zeroed handles make a repeated call harmless and tell Begin that there is no target to
// reuse.
void GlSceneTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
    targetWidth = targetHeight = 0;
}

// GL_SAMPLES describes the bound framebuffer, so the window's own is bound first, and it stays
// bound.
bool GlSceneTarget::ScreenIsMultisampled() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples > 0;
}

bool GlSceneTarget::Begin(int windowWidth, int windowHeight, float scale) {
    // Below a quarter the picture is mush, not a saving worth having.
    if (failed || !(scale < 1.0f)) return false;
    if (!framebuffer && ScreenIsMultisampled()) {
        // A canvas that smooths its own edges cannot take a blit (WebGL refuses one into a
        // multisampled framebuffer), so the scene stays at full resolution there.
        engine::Log::Info("The screen smooths its own edges: the scene is drawn at full resolution");
        failed = true;
        return false;
    }
    scale = std::max(scale, 0.25f);
    // A window 1280 wide at 0.5 gives 640. The floor of 1 avoids an empty renderbuffer, which
    // would make the framebuffer incomplete.
    const int newWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * scale)));
    const int newHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * scale)));
    if (!framebuffer || newWidth != targetWidth || newHeight != targetHeight) {
        Release();
        // Errors left by earlier GL calls would pass for a failure of the allocations below. The
        // limit of 8 ends the loop even if an error keeps coming back.
        for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
        }
        targetWidth = newWidth;
        targetHeight = newHeight;
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth, targetHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, targetWidth, targetHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
            glGetError() != GL_NO_ERROR) {
            engine::Log::Error(
                "The scene cannot be drawn at a lower resolution here; drawing it at full resolution");
            failed = true;
            Release();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

void GlSceneTarget::Present(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied, as GL rejects a linear filter for depth.
    glBlitFramebuffer(0, 0, targetWidth, targetHeight, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace platform
