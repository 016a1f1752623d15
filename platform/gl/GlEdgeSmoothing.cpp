#include "platform/gl/GlEdgeSmoothing.h"

#include "engine/core/Log.h"
#include "platform/gl/GlShaderSources.h"

namespace platform {

GlEdgeSmoothing::~GlEdgeSmoothing() {
    Release();
    if (vao) glDeleteVertexArrays(1, &vao);
}

void GlEdgeSmoothing::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
}

bool GlEdgeSmoothing::Init(std::string_view versionLine) {
    glGenVertexArrays(1, &vao);
    return program.Build("Edge smoothing",
                         GlShaderSources::Assemble(versionLine, {}, GlShaderSources::GradientVertex()),
                         GlShaderSources::Assemble(versionLine, {}, GlShaderSources::EdgeSmoothingFragment()));
}

bool GlEdgeSmoothing::Begin(int newWidth, int newHeight) {
    if (failed || !program.valid()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (!framebuffer || newWidth != width || newHeight != height) {
        Release();
        width = newWidth;
        height = newHeight;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear: the pass reads between pixels along an edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            engine::Log::Error("Edge smoothing is not available (the scene target is incomplete); drawing without it");
            failed = true;
            Release();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void GlEdgeSmoothing::Finish(const engine::Color& skyBottom, const engine::Color& skyTop) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Every pixel is written below: only depth needs clearing, for what the UI draws in 3D.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    glUniform1i(program.Location("uScene"), 0);
    glUniform2f(program.Location("uTexel"), 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glUniform4fv(program.Location("uColorTop"), 1, &skyTop[0]);
    glUniform4fv(program.Location("uColorBot"), 1, &skyBottom[0]);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace platform
