#include "platform/gl/GlMeshCache.h"

#include "engine/render/Mesh.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int floatsPerVertex = 12;

void DescribeLayout() {
    constexpr GLsizei stride = floatsPerVertex * sizeof(float);
    const GLint sizes[4] = {3, 3, 4, 2};
    size_t offset = 0;
    for (GLuint location = 0; location < 4; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[location]) * sizeof(float);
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
    if (entry.vao == 0 || !sameOwner) {
        if (entry.vao != 0) Release(entry);
        entry = Entry{};
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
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

void GlMeshCache::FillVertices(const engine::Mesh& mesh) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    const auto& uvs = mesh.uvs();
    vertexScratch.resize(positions.size() * floatsPerVertex);
    float* out = vertexScratch.data();
    for (size_t i = 0; i < positions.size(); ++i, out += floatsPerVertex) {
        engine::Vector3 normal = normals.empty() ? engine::Vector3Up : normals[i];
        engine::Color color = colors.empty() ? engine::Color(1.0f) : colors[i];
        engine::Vector2 uv = uvs.empty() ? engine::Vector2(0.0f) : uvs[i];
        const float values[floatsPerVertex] = {positions[i].x, positions[i].y, positions[i].z, normal.x,
                                               normal.y,       normal.z,       color.r,        color.g,
                                               color.b,        color.a,        uv.x,           uv.y};
        std::copy(values, values + floatsPerVertex, out);
    }
}

void GlMeshCache::Upload(const engine::Mesh& mesh, Entry& entry) {
    FillVertices(mesh);
    indexScratch.clear();
    entry.subMeshes.clear();
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        const auto& indices = mesh.triangles(i);
        entry.subMeshes.push_back({static_cast<GLsizei>(indices.size()), indexScratch.size() * sizeof(std::uint32_t)});
        indexScratch.insert(indexScratch.end(), indices.begin(), indices.end());
    }
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    size_t vertexBytes = vertexScratch.size() * sizeof(float);
    size_t indexBytes = indexScratch.size() * sizeof(std::uint32_t);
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
    glBindVertexArray(0);
    entry.vertexCount = mesh.vertices().size();
    entry.indexCount = indexScratch.size();
    entry.version = mesh.version();
    ++uploads;
}

} // namespace platform
