/*
 * Keeps one framebuffer with multisampled colour and depth renderbuffers, rebuilt when the
 * requested size or sample count differs from the stored one. A frame calls Begin, draws, and
 * calls Resolve only if Begin returned true; after false, drawing already goes to framebuffer 0. A
 * refusal is remembered in a flag that nothing here clears, so later frames go straight to the
 * window without trying again.
 */
#include "platform/gl/GlMultisampleTarget.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace platform {

GlMultisampleTarget::~GlMultisampleTarget() {
    Release();
}

void GlMultisampleTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
}

bool GlMultisampleTarget::Begin(int newWidth, int newHeight, int newSamples) {
    if (newSamples <= 1 || failed) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (!framebuffer || newWidth != width || newHeight != height || newSamples != samples) {
        Release();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        width = newWidth;
        height = newHeight;
        samples = newSamples;
        // The request is stored, the clamped count is only used for storage. Asking for 8 where
        // the driver allows 4 makes a 4-sample target once; storing 4 would make the comparison
        // with 8 fail and rebuild it every frame.
        const int used = std::min(samples, static_cast<int>(most));
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (used <= 1 || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            engine::Log::Error("Multisampling is not available (" + std::to_string(used) +
                               " samples); drawing without it");
            failed = true;
            Release();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

void GlMultisampleTarget::Resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles must have the same size, because GL does not scale while resolving samples.
    // Depth is not copied, so framebuffer 0 keeps its own.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace platform
