#pragma once

#include <string>
#include <string_view>

namespace platform {

// The GLSL of every program the renderer uses. Bodies are written in the common subset of
// GLSL 3.30 core and GLSL ES 3.00 (explicit precision, layout locations, no ES- or desktop-only
// built-ins), so the version line is the only difference between the desktop and the phone build.
class GlShaderSources {
public:
    static constexpr std::string_view desktopVersion = "#version 330 core\n";
    static constexpr std::string_view mobileVersion = "#version 300 es\n";

    // The version line, then the defines (each "NAME" becomes "#define NAME 1"), then the body.
    static std::string Assemble(std::string_view version, std::string_view defines, std::string_view body);

    // The surface shader; the LIGHTING_*, USE_COLOR, USE_VC and USE_TEXTURE defines pick its variant.
    // With INSTANCED the model matrix comes per instance (locations 4-7) instead of from uModel.
    static std::string_view UniversalVertex();
    static std::string_view UniversalFragment();
    // Coloured, optionally textured quads: sprites, 3D text, particles and the UI.
    static std::string_view QuadVertex();
    static std::string_view QuadFragment();
    // The UI's quads: the same vertices, shaped per pixel (rounded corners, shadows, icons).
    static std::string_view ShapeVertex();
    static std::string_view ShapeFragment();
    // A full-screen two-colour gradient from gl_VertexID alone.
    static std::string_view GradientVertex();
    static std::string_view GradientFragment();
    // A copy of the finished frame, blurred along its edges (GlEdgeSmoothing).
    static std::string_view EdgeSmoothingFragment();
};

} // namespace platform
