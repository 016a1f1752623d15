#pragma once

#include "engine/math/MathTypes.h"

#include "platform/gl/GlApi.h"

#include <vector>

namespace platform {

// The per-frame model matrices of instanced draws, in one GL buffer that grows when a frame needs
// more and is otherwise rewritten in place. Needs a current GL context from first Upload to destruction.
class GlInstanceBuffer {
public:
    GlInstanceBuffer() = default;
    ~GlInstanceBuffer();
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

    void Upload(const std::vector<engine::Matrix4>& matrices);
    // Points the bound vertex array's locations 4-7 at the matrices from `first` on, one per instance.
    void Attach(int first) const;

private:
    GLuint buffer = 0;
    size_t capacity = 0; // in matrices
};

} // namespace platform
