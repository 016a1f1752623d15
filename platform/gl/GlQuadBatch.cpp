/*
 * Collects triangles in a vector and sends them to one streaming vertex buffer when the program,
 * matrix or texture is about to change, or on request. Begin picks the program and its matrix,
 * SetTexture the texture, the Add calls append vertices, and Flush turns the lot into one draw
 * call. Init must have succeeded before anything is drawn. Blending, depth and culling are read by
 * GL at the flush, so a caller flushes before changing them.
 */
#include "platform/gl/GlQuadBatch.h"

#include "platform/gl/GlShaderSources.h"

#include <cstddef>

namespace platform {

GlQuadBatch::~GlQuadBatch() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (buffer) glDeleteBuffers(1, &buffer);
}

bool GlQuadBatch::Init(std::string_view versionLine) {
    if (!plainProgram.Build("Quad", GlShaderSources::Assemble(versionLine, {}, GlShaderSources::QuadVertex()),
                            GlShaderSources::Assemble(versionLine, {}, GlShaderSources::QuadFragment())))
        return false;
    if (!shapeProgram.Build("UiShape", GlShaderSources::Assemble(versionLine, {}, GlShaderSources::ShapeVertex()),
                            GlShaderSources::Assemble(versionLine, {}, GlShaderSources::ShapeFragment())))
        return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Both programs share this layout; the shape takes two locations, four floats at 3 and the
    // kind at 4.
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, shape.size)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, shape.kind)));
    glBindVertexArray(0);
    return true;
}

void GlQuadBatch::Begin(const engine::Matrix4& matrix, bool shapes) {
    // What is pending belongs to the previous program and matrix, so it is drawn before either
    // changes.
    Flush();
    program = shapes ? &shapeProgram : &plainProgram;
    program->Use();
    glUniformMatrix4fv(program->Location("uMatrix"), 1, GL_FALSE, &matrix[0][0]);
    glUniform1i(program->Location("uTexture"), 0);
}

void GlQuadBatch::SetTexture(GLuint texture) {
    if (texture == currentTexture) return;
    Flush();
    currentTexture = texture;
}

void GlQuadBatch::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    pending.push_back(a);
    pending.push_back(b);
    pending.push_back(c);
}

void GlQuadBatch::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    // Split along the a-c diagonal, both halves winding the same way as the quad, so culling
    // treats them alike.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void GlQuadBatch::Flush() {
    if (pending.empty()) return;
    // Other code may have bound another program since Begin; the uniforms set there stay with the
    // program object.
    program->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, currentTexture);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    size_t bytes = pending.size() * sizeof(Vertex);
    // Capacity is in bytes and grows to twice the need: 6000 bytes pending in a 4000-byte buffer
    // make it 12000. glBufferSubData must stay within that storage.
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pending.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pending.size()));
    glBindVertexArray(0);
    pending.clear();
    ++draws;
}

} // namespace platform
