#pragma once

#include "engine/math/MathTypes.h"
#include "platform/gl/GlShaderProgram.h"

#include <string_view>
#include <vector>

namespace platform {

// Coloured, textured triangles gathered on the CPU and drawn in as few calls as the texture
// changes allow: sprites, 3D text, particles and the UI all go through it. The caller sets blending
// and depth state; a texture change or End() draws what is pending.
class GlQuadBatch {
public:
    // A UI shape drawn by the fragment shader as a signed distance over the quad, in pixels:
    // the shape's half size, its corner radius, and the margin the quad reaches beyond the shape
    // (a shadow's blur). Kind none draws the texture as it is.
    enum class ShapeKind : int { none = 0, rounded = 1, shadow = 2, icon = 10 };
    struct Shape {
        engine::Vector4 size{0.0f}; // half width, half height, corner radius, margin
        float kind = 0.0f;          // a ShapeKind, or icon + the icon's number
    };
    struct Vertex {
        engine::Vector3 position;
        engine::Color color;
        engine::Vector2 uv;
        Shape shape{};
    };

    GlQuadBatch() = default;
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    bool Init(std::string_view versionLine);
    // shapes: the UI's program, which reads Vertex::shape; otherwise shapes are ignored and the
    // fragment work stays that of a plain textured quad (particles, sprites, 3D text).
    void Begin(const engine::Matrix4& matrix, bool shapes = false);
    void SetTexture(GLuint texture);
    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Corners in order around the quad.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    void Flush();
    void End() { Flush(); }

    int drawCalls() const { return draws; }

private:
    GlShaderProgram plainProgram;
    GlShaderProgram shapeProgram;
    GlShaderProgram* program = &plainProgram;
    GLuint vao = 0;
    GLuint buffer = 0;
    size_t capacity = 0;
    GLuint currentTexture = 0;
    std::vector<Vertex> pending;
    int draws = 0;
};

} // namespace platform
