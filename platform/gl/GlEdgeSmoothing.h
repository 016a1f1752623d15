#pragma once

#include "platform/gl/GlShaderProgram.h"

#include "platform/gl/GlApi.h"

#include <string_view>

namespace platform {

// Smooth edges without multisampling, for software rasterisers, where four samples per pixel cost
// more than the whole frame: the finished scene, sky and all, is copied into a texture, and one
// full-screen pass blurs it along the edges it finds (luma contrast across a pixel, blurred along
// the edge's direction; a blur that strays outside the local range falls back to a shorter one).
// Straight and flat parts come out unchanged.
//
// The pass lies on the far plane and is depth-tested, so the rasteriser skips the blocks where only
// sky was left: the work is done on what the scene drew, and silhouettes against the sky are
// smoothed from their own side.
class GlEdgeSmoothing {
public:
    GlEdgeSmoothing() = default;
    ~GlEdgeSmoothing();
    GlEdgeSmoothing(const GlEdgeSmoothing&) = delete;
    GlEdgeSmoothing& operator=(const GlEdgeSmoothing&) = delete;

    bool Init(std::string_view versionLine);
    // Readies the copy for a frame of this size; false (logged once) when the driver refuses it.
    bool Begin(int width, int height);
    // Smooths the bound framebuffer where its depth is nearer than the far plane, then clears its
    // depth for what is drawn over the scene.
    void Finish();

private:
    void Release();

    GlShaderProgram program;
    GLuint vao = 0;
    GLuint frame = 0;
    int width = 0, height = 0;
    bool failed = false;
};

} // namespace platform
