#pragma once

#include "engine/math/MathTypes.h"
#include "platform/gl/GlShaderProgram.h"

#include <epoxy/gl.h>

#include <string_view>

namespace platform {

// Smooth edges without multisampling, for software rasterisers, where four samples per pixel cost
// more than the whole frame: the scene is drawn into a colour texture over transparent black, then
// one full-screen pass lays it over the sky and blurs it along the edges it finds (luma contrast
// across a pixel, blurred along the edge's direction, a blur that strays outside the local range
// falls back to a shorter one). Straight and flat parts come out unchanged; the sky is drawn by the
// same pass, so smoothing costs about what drawing the sky on its own would.
class GlEdgeSmoothing {
public:
    GlEdgeSmoothing() = default;
    ~GlEdgeSmoothing();
    GlEdgeSmoothing(const GlEdgeSmoothing&) = delete;
    GlEdgeSmoothing& operator=(const GlEdgeSmoothing&) = delete;

    bool Init(std::string_view versionLine);
    // Binds the scene target for this size, cleared to transparent black with far depth; false (and
    // framebuffer 0 bound) when the driver refuses it.
    bool Begin(int width, int height);
    // Lays the scene over the sky (bottom to top colours) into framebuffer 0, smoothed, and leaves
    // framebuffer 0 bound with its depth cleared.
    void Finish(const engine::Color& skyBottom, const engine::Color& skyTop);

private:
    void Release();

    GlShaderProgram program;
    GLuint vao = 0;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool failed = false;
};

} // namespace platform
