#pragma once

#include "platform/gl/GlShaderProgram.h"

#include <string_view>

namespace engine {
class Camera;
class Material;
} // namespace engine

namespace platform {

// The two-colour sky behind the scene. Its place in the scene: a Renderer on the main camera's
// entity (a MeshRenderer without a mesh, say) whose material has "_ColorTop" and "_ColorBot".
// Without one the frame is cleared to the camera's backgroundColor.
class GlBackground {
public:
    GlBackground() = default;
    ~GlBackground();
    GlBackground(const GlBackground&) = delete;
    GlBackground& operator=(const GlBackground&) = delete;

    bool Init(std::string_view versionLine);
    static const engine::Material* GradientOf(const engine::Camera& camera);
    // The full-screen triangle at the far plane, where the depth test still finds nothing drawn;
    // blended only when a colour is see-through.
    void DrawBehind(const engine::Material& gradient);
    // A full-screen triangle over what is drawn, no depth test or writes, blended by the colours' alpha.
    void DrawOverlay(const engine::Material& gradient);
    // A sprite material of this kind is drawn as an overlay, not as a quad in the world.
    static bool IsGradient(const engine::Material& material);

private:
    void Fill(const engine::Material& gradient, bool depthTested, bool blended);

    GlShaderProgram program;
    GLuint vao = 0; // attribute-less, but core profile draws need one bound
};

} // namespace platform
