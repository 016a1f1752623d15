/*
 * Keeps a vertex array and two buffers per mesh and refills them when the mesh's version has
 * changed. Get finds or creates the entry and calls Upload, where FillTangents sums raw
 * directions, FillVertices makes unit tangents of them and interleaves the attributes, and the
 * sub-meshes' indices are joined into one buffer. The scratch vectors pass data between these
 * steps and are overwritten by the next upload. Entries of dead meshes keep their GL objects until
 * Prune runs, their address is reused or the cache is destroyed.
 */
#include "platform/gl/GlMeshCache.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace platform {

namespace {

// The sum of the sizes in DescribeLayout, 3 + 3 + 4 + 2 + 4; the values array in FillVertices must
// keep the same order.
constexpr int floatsPerVertex = 16;

// Position, normal, colour, uv, then the tangent in location 8 (4 to 7 hold instance placements).
void DescribeLayout() {
    constexpr GLsizei stride = floatsPerVertex * sizeof(float);
    const GLint sizes[5] = {3, 3, 4, 2, 4};
    const GLuint locations[5] = {0, 1, 2, 3, 8};
    size_t offset = 0;
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(locations[i]);
        // The call records the buffer bound to GL_ARRAY_BUFFER, so the mesh's vertex array and
        // vertex buffer must be bound beforehand. The offsets come to 0, 12, 24, 40 and 48 bytes
        // in a stride of 64.
        glVertexAttribPointer(locations[i], sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[i]) * sizeof(float);
    }
}

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : entries) Release(entry);
}

void GlMeshCache::Release(Entry& entry) {
    glDeleteVertexArrays(1, &entry.vao);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
}

const GlMeshCache::Entry& GlMeshCache::Get(const std::shared_ptr<const engine::Mesh>& mesh) {
    Entry& entry = entries[mesh.get()];
    // Another mesh at the address of a dead one must not inherit its copy.
    bool sameOwner = !entry.owner.owner_before(mesh) && !mesh.owner_before(entry.owner) && !entry.owner.expired();
    // When neither pointer orders before the other they share one control block, which tells a
    // mesh from a later one at the same address.
    if (entry.vao == 0 || !sameOwner) {
        if (entry.vao != 0) Release(entry);
        // Back at version 0, the entry makes Upload allocate storage instead of rewriting buffers
        // that have none.
        entry = Entry{};
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
        // Held weakly, so the cache does not keep the mesh alive and Prune can see that it died.
        entry.owner = mesh;
    }
    if (entry.version != mesh->version()) Upload(*mesh, entry);
    return entry;
}

void GlMeshCache::Prune() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            Release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Per-vertex tangents along the uvs' u direction, summed over the triangles that share the vertex;
// w is -1 where the uvs are mirrored. Without uvs every tangent is +x.
void GlMeshCache::FillTangents(const engine::Mesh& mesh) {
    const auto& positions = mesh.vertices();
    const auto& uvs = mesh.uvs();
    tangentScratch.assign(positions.size(), engine::Vector4(0.0f));
    bitangentScratch.assign(positions.size(), engine::Vector3(0.0f));
    // Rewritten every frame and never normal-mapped: not worth the sums.
    if (uvs.empty() || mesh.isDynamic()) return;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& indices = mesh.triangles(sub);
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
            const engine::Vector3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
            const engine::Vector2 d1 = uvs[b] - uvs[a], d2 = uvs[c] - uvs[a];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // Triangles whose uvs collapse to a line or point have no u direction, and dividing by
            // det would blow up.
            if (std::abs(det) < 1e-12f) continue;
            // Solves e1 = d1.x * u + d1.y * v, and likewise e2, for u and v. Edges (2,0,0) and
            // (0,2,0) with uv steps (1,0) and (0,1) give det 1, u = (2,0,0) and v = (0,2,0).
            const engine::Vector3 u = (e1 * d2.y - e2 * d1.y) / det, v = (e2 * d1.x - e1 * d2.x) / det;
            for (std::uint32_t i : {a, b, c}) {
                tangentScratch[i] += engine::Vector4(u, 0.0f);
                bitangentScratch[i] += v;
            }
        }
    }
}

void GlMeshCache::FillVertices(const engine::Mesh& mesh) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    const auto& uvs = mesh.uvs();
    FillTangents(mesh);
    vertexScratch.resize(positions.size() * floatsPerVertex);
    float* out = vertexScratch.data();
    for (size_t i = 0; i < positions.size(); ++i, out += floatsPerVertex) {
        engine::Vector3 normal = normals.empty() ? engine::Vector3Up : normals[i];
        engine::Color color = colors.empty() ? engine::Color(1.0f) : colors[i];
        engine::Vector2 uv = uvs.empty() ? engine::Vector2(0.0f) : uvs[i];
        engine::Vector3 tangent(tangentScratch[i]);
        // Taking out the part along the normal leaves the tangent perpendicular to it, given a
        // unit normal.
        tangent -= normal * glm::dot(normal, tangent);
        // With the uv step (-1,0) in the example above, u becomes (-2,0,0) and v stays; for a
        // normal of +z the cross product points along -y, against v, hence -1.
        float handedness = glm::dot(glm::cross(normal, tangent), bitangentScratch[i]) < 0.0f ? -1.0f : 1.0f;
        // Zero sums, as from a mesh without uvs, end here as +x, with handedness 1.
        tangent = glm::length(tangent) > 1e-6f ? glm::normalize(tangent) : engine::Vector3(1.0f, 0.0f, 0.0f);
        const float values[floatsPerVertex] = {positions[i].x, positions[i].y, positions[i].z, normal.x,  normal.y,
                                               normal.z,       color.r,        color.g,        color.b,   color.a,
                                               uv.x,           uv.y,           tangent.x,      tangent.y, tangent.z,
                                               handedness};
        std::copy(values, values + floatsPerVertex, out);
    }
}

void GlMeshCache::Upload(const engine::Mesh& mesh, Entry& entry) {
    FillVertices(mesh);
    indexScratch.clear();
    entry.subMeshes.clear();
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        const auto& indices = mesh.triangles(i);
        // The byte offset is taken before the indices are appended: after a sub-mesh of 6 indices,
        // the next starts at 24.
        entry.subMeshes.push_back({static_cast<GLsizei>(indices.size()), indexScratch.size() * sizeof(std::uint32_t)});
        indexScratch.insert(indexScratch.end(), indices.begin(), indices.end());
    }
    // The vertex array goes first because it stores the index buffer binding; bound the other way
    // round, that binding would land elsewhere.
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    size_t vertexBytes = vertexScratch.size() * sizeof(float);
    size_t indexBytes = indexScratch.size() * sizeof(std::uint32_t);
    // glBufferSubData cannot resize a buffer, so both counts must match; version 0 marks buffers
    // without storage.
    bool fits = entry.version != 0 && entry.vertexCount == mesh.vertices().size() &&
                entry.indexCount == indexScratch.size();
    if (fits) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertexScratch.data());
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indexScratch.data());
        ++inPlace;
    } else {
        GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertexScratch.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indexScratch.data(), usage);
        DescribeLayout();
    }
    // Unbound so that a later index buffer binding does not alter this mesh's vertex array.
    glBindVertexArray(0);
    entry.vertexCount = mesh.vertices().size();
    entry.indexCount = indexScratch.size();
    entry.version = mesh.version();
    ++uploads;
}

} // namespace platform
