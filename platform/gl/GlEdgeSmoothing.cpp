/*
 * Copies the bound framebuffer into a texture and redraws it through a smoothing shader with one
 * full-screen triangle. Init must come first, as Begin refuses to run without a valid program.
 * Begin sizes the texture that Finish copies into and samples, so Finish belongs after a Begin
 * that returned true. Once the driver has refused a texture, later calls to Begin return false
 * without trying again.
 */
#include "platform/gl/GlEdgeSmoothing.h"

#include "engine/core/Log.h"
#include "platform/gl/GlShaderSources.h"

namespace platform {

GlEdgeSmoothing::~GlEdgeSmoothing() {
    Release();
    if (vao) glDeleteVertexArrays(1, &vao);
}

// Zeroing the name keeps a second call from deleting the texture twice.
void GlEdgeSmoothing::Release() {
    if (frame) glDeleteTextures(1, &frame);
    frame = 0;
}

bool GlEdgeSmoothing::Init(std::string_view versionLine) {
    glGenVertexArrays(1, &vao);
    return program.Build("Edge smoothing",
                         GlShaderSources::Assemble(versionLine, {}, GlShaderSources::GradientVertex()),
                         GlShaderSources::Assemble(versionLine, {}, GlShaderSources::EdgeSmoothingFragment()));
}

bool GlEdgeSmoothing::Begin(int newWidth, int newHeight) {
    if (failed || !program.valid()) return false;
    // Frames of an unchanged size reuse the texture; a new size, say 1280x720 to 1920x1080, gets a
    // new one.
    if (frame && newWidth == width && newHeight == height) return true;
    Release();
    width = newWidth;
    height = newHeight;
    // Errors left by earlier calls are not this texture's (a lost context may keep reporting one).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glGenTextures(1, &frame);
    glBindTexture(GL_TEXTURE_2D, frame);
    // Storage only: Finish fills it from the framebuffer.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear: the pass reads between pixels along an edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        engine::Log::Error("Edge smoothing is not available (no texture for the frame's copy); drawing without it");
        failed = true;
        Release();
        return false;
    }
    return true;
}

void GlEdgeSmoothing::Finish() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    // On the far plane, passing only where the scene is nearer: sky pixels are left as they are.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program.Use();
    glUniform1i(program.Location("uFrame"), 0);
    glUniform2f(program.Location("uTexel"), 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glBindVertexArray(vao);
    // No attributes are set up on this vertex array, so the vertex shader has to make the three
    // corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Depth writes must be back on before the clear, because glClear obeys the depth mask.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace platform
