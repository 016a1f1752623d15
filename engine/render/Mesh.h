#pragma once

#include "engine/math/MathTypes.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Triangle geometry as plain arrays. Every change bumps version(), so a renderer re-uploads only
// the meshes that changed since it last looked.
//
// Winding: coordinates read left-handed (+z into the screen), and a triangle's front face is the one
// that sees a, b, c clockwise; its normal is cross(b - a, c - a).
//
// Indices come in sub-meshes, one per material slot of the renderer (one sub-mesh unless set).
//
// Normals, colours and uvs are either empty or one per vertex. Set the vertices first: a new vertex
// count drops attribute arrays of the old count. Refused changes (indices out of range, arrays of
// the wrong length) are logged and leave the mesh as it was.
//
// A dynamic mesh (MarkDynamic) is rewritten in place every frame: the setters reuse the arrays'
// storage when the sizes stay, and the Edit* spans write straight into it.
class Mesh {
public:
    explicit Mesh(std::string name = {}) : name(std::move(name)) {}

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertexArray; }
    const std::vector<Vector3>& normals() const { return normalArray; }
    const std::vector<Color>& colors() const { return colorArray; }
    const std::vector<Vector2>& uvs() const { return uvArray; }
    // The indices of one sub-mesh (an empty list for a sub-mesh that does not exist).
    const std::vector<std::uint32_t>& triangles(int subMesh = 0) const;
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    int vertexCount() const { return static_cast<int>(vertexArray.size()); }
    // Over all sub-meshes.
    int triangleCount() const;

    // Also recalculates the bounds.
    void SetVertices(std::span<const Vector3> values);
    void SetNormals(std::span<const Vector3> values);
    void SetColors(std::span<const Color> values);
    void SetUVs(std::span<const Vector2> values);
    // Three indices per triangle, each below vertexCount(). A sub-mesh past the count adds sub-meshes.
    void SetTriangles(std::span<const std::uint32_t> values, int subMesh = 0);
    void Clear();

    // Direct writes into the current arrays; the version is bumped at the call, so write before the
    // frame is drawn. Edited vertices keep the old bounds until RecalculateBounds.
    std::span<Vector3> EditVertices();
    std::span<Vector3> EditNormals();
    std::span<Color> EditColors();
    std::span<Vector2> EditUVs();

    void RecalculateBounds();
    // For an owner that keeps the exact bounds of what it edits itself.
    void SetBounds(const Bounds& value) { box = value; }
    // Area-weighted face normals summed per vertex: shared vertices come out smooth, split ones hard.
    void RecalculateNormals();

    const Bounds& bounds() const { return box; }
    std::uint64_t version() const { return changeCount; }

    void MarkDynamic() { dynamic = true; }
    bool isDynamic() const { return dynamic; }

private:
    template <class T> bool SetAttribute(std::vector<T>& array, std::span<const T> values, const char* what);
    void Changed() { ++changeCount; }

    std::vector<Vector3> vertexArray;
    std::vector<Vector3> normalArray;
    std::vector<Color> colorArray;
    std::vector<Vector2> uvArray;
    std::vector<std::vector<std::uint32_t>> subMeshes{1};
    std::uint32_t HighestIndex() const;
    Bounds box;
    std::uint64_t changeCount = 1;
    bool dynamic = false;
};

} // namespace engine
