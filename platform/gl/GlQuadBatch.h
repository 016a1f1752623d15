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
    struct Vertex {
        engine::Vector3 position;
        engine::Color color;
        engine::Vector2 uv;
    };

    GlQuadBatch() = default;
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    bool Init(std::string_view versionLine);
    void Begin(const engine::Matrix4& matrix);
    void SetTexture(GLuint texture);
    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Corners in order around the quad.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    void Flush();
    void End() { Flush(); }

    int drawCalls() const { return draws; }

private:
    GlShaderProgram program;
    GLuint vao = 0;
    GLuint buffer = 0;
    size_t capacity = 0;
    GLuint currentTexture = 0;
    std::vector<Vertex> pending;
    int draws = 0;
};

} // namespace platform
