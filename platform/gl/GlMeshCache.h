#pragma once

#include "engine/math/MathTypes.h"

#include "platform/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
}

namespace platform {

// GPU copies of meshes. A mesh is uploaded when first drawn and again only when its version()
// changed; a new upload of the same vertex and index counts rewrites the buffers in place
// (glBufferSubData), which is what dynamic meshes do every frame. Entries of meshes that no longer
// exist are dropped by Prune.
//
// Vertex layout, interleaved: position (location 0), normal (1), colour (2), uv (3). Missing
// attributes read as normal up, white and uv zero.
class GlMeshCache {
public:
    struct Range {
        GLsizei count = 0;
        size_t offset = 0; // in bytes into the index buffer
    };
    struct Entry {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        std::uint64_t version = 0;
        size_t vertexCount = 0;
        size_t indexCount = 0;
        std::vector<Range> subMeshes;
        std::weak_ptr<const engine::Mesh> owner;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The entry of an up-to-date copy (its VAO ready to bind).
    const Entry& Get(const std::shared_ptr<const engine::Mesh>& mesh);
    void Prune();

    // Buffer uploads of any kind so far, and how many of them rewrote buffers in place.
    int uploadCount() const { return uploads; }
    int inPlaceCount() const { return inPlace; }
    size_t size() const { return entries.size(); }

private:
    void Upload(const engine::Mesh& mesh, Entry& entry);
    void FillVertices(const engine::Mesh& mesh);
    void FillTangents(const engine::Mesh& mesh);
    static void Release(Entry& entry);

    std::unordered_map<const engine::Mesh*, Entry> entries;
    std::vector<float> vertexScratch;
    std::vector<std::uint32_t> indexScratch;
    std::vector<engine::Vector4> tangentScratch;
    std::vector<engine::Vector3> bitangentScratch;
    int uploads = 0;
    int inPlace = 0;
};

} // namespace platform
