#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

template <class T>
void DropIfNotSized(std::vector<T>& array, size_t count) {
    if (!array.empty() && array.size() != count) array.clear();
}

} // namespace

void Mesh::SetVertices(std::span<const Vector3> values) {
    if (!indexArray.empty() && highestIndex >= values.size()) {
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

void Mesh::SetTriangles(std::span<const std::uint32_t> values) {
    std::uint32_t highest = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    if (values.size() % 3 != 0 || (!values.empty() && highest >= vertexArray.size())) {
        Log::Error("Mesh \"" + name + "\": " + std::to_string(values.size()) + " indices up to " +
                   std::to_string(highest) + " do not make triangles of " +
                   std::to_string(vertexArray.size()) + " vertices");
        return;
    }
    indexArray.assign(values.begin(), values.end());
    highestIndex = highest;
    Changed();
}

void Mesh::Clear() {
    vertexArray.clear();
    normalArray.clear();
    colorArray.clear();
    uvArray.clear();
    indexArray.clear();
    highestIndex = 0;
    box = Bounds{};
    Changed();
}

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
    for (size_t i = 0; i + 2 < indexArray.size(); i += 3) {
        std::uint32_t a = indexArray[i], b = indexArray[i + 1], c = indexArray[i + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        Vector3 face = glm::cross(vertexArray[b] - vertexArray[a], vertexArray[c] - vertexArray[a]);
        normalArray[a] += face;
        normalArray[b] += face;
        normalArray[c] += face;
    }
    for (Vector3& n : normalArray) {
        float length = glm::length(n);
        n = length > 0.0f ? n / length : Vector3Up;
    }
    Changed();
}

} // namespace engine
