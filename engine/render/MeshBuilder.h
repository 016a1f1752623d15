#pragma once

#include "engine/math/MathTypes.h"
#include "engine/render/Mesh.h"

#include <memory>

// Small procedural shapes for low-poly content, each centred on the origin with normals and uvs.
// Faces wind as Mesh.h describes (front faces outwards or up). Round shapes start at +z and go round
// through +x; fewer than 3 segments count as 3.
namespace engine::MeshBuilder {

// 24 vertices (flat-shaded faces), 12 triangles.
std::shared_ptr<Mesh> Box(const Vector3& size, const Vector3& center = Vector3Zero);
// Upright along y, from -height/2 to height/2, with both caps: 4 * segments + 4 vertices,
// 4 * segments triangles. The side is smooth, the caps flat.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
// A flat annulus in the xz plane facing +y: 2 * segments + 2 vertices, 2 * segments triangles.
std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments);
// A rectangle in the xy plane facing -z (towards a camera looking along +z): 4 vertices, 2 triangles.
std::shared_ptr<Mesh> Quad(float width, float height);
// A grid in the xz plane facing +y, width along x, depth along z:
// (segmentsX + 1) * (segmentsZ + 1) vertices, 2 * segmentsX * segmentsZ triangles.
std::shared_ptr<Mesh> Plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1);

// Adds part, placed by placement, to target: part's sub-mesh i joins target's sub-mesh subMesh + i.
// An attribute that only one side has is filled in for the other (normal up, white, uv zero).
// A placement that mirrors (negative determinant) keeps the faces turned outwards.
void Append(Mesh& target, const Mesh& part, const Matrix4& placement = Matrix4(1.0f), int subMesh = 0);

} // namespace engine::MeshBuilder
