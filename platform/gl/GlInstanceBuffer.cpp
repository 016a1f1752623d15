#include "platform/gl/GlInstanceBuffer.h"

#include <algorithm>

namespace platform {

namespace {
constexpr GLuint firstLocation = 4;
} // namespace

GlInstanceBuffer::~GlInstanceBuffer() {
    if (buffer != 0) glDeleteBuffers(1, &buffer);
}

void GlInstanceBuffer::Upload(const std::vector<engine::Matrix4>& matrices) {
    if (matrices.empty()) return;
    if (buffer == 0) glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(matrices.size() * sizeof(engine::Matrix4));
    if (matrices.size() > capacity) {
        // Room to spare, so a few more cars next frame do not reallocate again.
        capacity = std::max(matrices.size() * 2, size_t{64});
    }
    // Fresh storage each frame (orphaning): the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(engine::Matrix4)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, matrices.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlInstanceBuffer::Attach(int first) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t base = static_cast<size_t>(first) * sizeof(engine::Matrix4);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = firstLocation + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(engine::Matrix4),
                              reinterpret_cast<const void*>(base + column * sizeof(engine::Vector4)));
        glVertexAttribDivisor(location, 1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace platform
