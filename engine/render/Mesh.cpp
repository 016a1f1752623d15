/*
 * Checks and stores triangle geometry so that every index stays below the vertex count. Vertices
 * go in first, because attributes are measured against them and triangles point into them. The
 * vertex, attribute and triangle setters test their input before touching an array, so a refusal
 * leaves both data and version alone. Accepted sets, the Edit* calls and RecalculateNormals bump
 * the version; a change of bounds alone does not.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

// An empty array means the attribute is absent, which fits a mesh of any vertex count.
template <class T> void DropIfNotSized(std::vector<T>& array, size_t count) {
    if (!array.empty() && array.size() != count) array.clear();
}

} // namespace

const std::vector<std::uint32_t>& Mesh::triangles(int subMesh) const {
    // Static, so the reference returned for a missing sub-mesh outlives the call.
    static const std::vector<std::uint32_t> none;
    return subMesh >= 0 && subMesh < subMeshCount() ? subMeshes[static_cast<size_t>(subMesh)] : none;
}

int Mesh::triangleCount() const {
    size_t indices = 0;
    for (const auto& list : subMeshes) indices += list.size();
    return static_cast<int>(indices / 3);
}

// One past the highest index in use, 0 without triangles.
std::uint32_t Mesh::HighestIndex() const {
    std::uint32_t limit = 0;
    for (const auto& list : subMeshes)
        if (!list.empty()) limit = std::max(limit, *std::max_element(list.begin(), list.end()) + 1);
    return limit;
}

void Mesh::SetVertices(std::span<const Vector3> values) {
    // HighestIndex is one past the last index: triangles using 0 to 3 need 4 vertices, so 3 are
    // refused. To shrink a mesh, replace or clear its triangles first.
    if (HighestIndex() > values.size()) {
        Log::Error("Mesh \"" + name + "\": " + std::to_string(values.size()) +
                   " vertices are fewer than the triangles use");
        return;
    }
    vertexArray.assign(values.begin(), values.end());
    DropIfNotSized(normalArray, values.size());
    DropIfNotSized(colorArray, values.size());
    DropIfNotSized(uvArray, values.size());
    RecalculateBounds();
    Changed();
}

template <class T>
bool Mesh::SetAttribute(std::vector<T>& array, std::span<const T> values, const char* what) {
    // An empty span passes and removes the attribute.
    if (!values.empty() && values.size() != vertexArray.size()) {
        Log::Error("Mesh \"" + name + "\": " + std::to_string(values.size()) + " " + what + " for " +
                   std::to_string(vertexArray.size()) + " vertices");
        return false;
    }
    array.assign(values.begin(), values.end());
    Changed();
    return true;
}

void Mesh::SetNormals(std::span<const Vector3> values) { SetAttribute(normalArray, values, "normals"); }
void Mesh::SetColors(std::span<const Color> values) { SetAttribute(colorArray, values, "colours"); }
void Mesh::SetUVs(std::span<const Vector2> values) { SetAttribute(uvArray, values, "uvs"); }

void Mesh::SetTriangles(std::span<const std::uint32_t> values, int subMesh) {
    std::uint32_t highest = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    if (subMesh < 0 || values.size() % 3 != 0 || (!values.empty() && highest >= vertexArray.size())) {
        Log::Error("Mesh \"" + name + "\": " + std::to_string(values.size()) + " indices up to " +
                   std::to_string(highest) + " do not make triangles of " +
                   std::to_string(vertexArray.size()) + " vertices");
        return;
    }
    // Sub-meshes in between stay empty: setting sub-mesh 3 on a mesh with one creates 1 and 2
    // without triangles.
    if (subMesh >= subMeshCount()) subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes[static_cast<size_t>(subMesh)].assign(values.begin(), values.end());
    Changed();
}

void Mesh::Clear() {
    vertexArray.clear();
    normalArray.clear();
    colorArray.clear();
    uvArray.clear();
    // One empty sub-mesh remains, as in a new mesh; the name and the dynamic flag are kept.
    subMeshes.assign(1, {});
    box = Bounds{};
    Changed();
}

// The span covers the existing vertices only and points into the live array, so fetch it again
// after any call that may resize that array.
std::span<Vector3> Mesh::EditVertices() {
    Changed();
    return vertexArray;
}

std::span<Vector3> Mesh::EditNormals() {
    Changed();
    return normalArray;
}

std::span<Color> Mesh::EditColors() {
    Changed();
    return colorArray;
}

std::span<Vector2> Mesh::EditUVs() {
    Changed();
    return uvArray;
}

void Mesh::RecalculateBounds() {
    if (vertexArray.empty()) {
        box = Bounds{};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 low = vertexArray.front();
    Vector3 high = low;
    for (const Vector3& v : vertexArray) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    box = Bounds::MinMax(low, high);
}

void Mesh::RecalculateNormals() {
    normalArray.assign(vertexArray.size(), Vector3(0.0f));
    for (const auto& list : subMeshes)
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            std::uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
            // The cross product's length is twice the area: larger faces weigh more.
            Vector3 face = glm::cross(vertexArray[b] - vertexArray[a], vertexArray[c] - vertexArray[a]);
            normalArray[a] += face;
            normalArray[b] += face;
            normalArray[c] += face;
        }
    for (Vector3& n : normalArray) {
        float length = glm::length(n);
        // Vertices without a triangle, or with only zero-area ones, have no direction to
        // normalize; dividing by their zero length would give NaN.
        n = length > 0.0f ? n / length : Vector3Up;
    }
    Changed();
}

} // namespace engine
