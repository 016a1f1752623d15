/*
 * Generates vertex positions, normals, uvs and indices for simple shapes and merges one mesh into
 * another. Each shape adds its vertices to a MeshPieces, joins them by index into triangles or
 * quads with a facing direction, and lets Finish build the mesh. Winding is settled in Triangle
 * from that direction, so the shapes only need to list quad corners in order round the edge.
 * Append works on finished meshes instead and rebuilds the target's arrays before setting them.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::MeshBuilder {

namespace {

// Collects arrays, then hands them to a mesh in the order Mesh wants (vertices first).
struct MeshPieces {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    // Keeps the three vertex arrays the same length, which Mesh demands of normals and uvs, and
    // returns the index that Triangle and Quad take.
    std::uint32_t Add(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    // Orders the corners so that the front face looks along facing.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& facing) {
        // Same cross product as the front-face normal of Mesh; swapping two corners reverses it.
        Vector3 normal = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(normal, facing) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    // Corners in order round the edge.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vector3& facing) {
        // Splits along the diagonal a-c, so corners given out of edge order would make overlapping
        // triangles.
        Triangle(a, b, c, facing);
        Triangle(a, c, d, facing);
    }

    std::shared_ptr<Mesh> Finish(std::string name) const {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(positions);
        mesh->SetNormals(normals);
        mesh->SetUVs(uvs);
        mesh->SetTriangles(indices);
        return mesh;
    }
};

// Unit direction in the xz plane, starting at +z and turning towards +x.
Vector3 Around(int step, int segments) {
    // With 4 segments, step 1 is a quarter turn and gives +x. Step = segments comes back to the
    // start, which the shapes use for their closing column.
    float angle = 2.0f * Mathf::PI * static_cast<float>(step) / static_cast<float>(segments);
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

void BoxFace(MeshPieces& pieces, const Vector3& normal, const Vector3& u, const Vector3& v,
             const Vector3& center) {
    // The normal comes in with the length of the half extent, so adding it to the centre lands on
    // the face; it is normalized only for storage.
    Vector3 middle = center + normal;
    std::uint32_t a = pieces.Add(middle - u - v, glm::normalize(normal), {0.0f, 0.0f});
    std::uint32_t b = pieces.Add(middle - u + v, glm::normalize(normal), {0.0f, 1.0f});
    std::uint32_t c = pieces.Add(middle + u + v, glm::normalize(normal), {1.0f, 1.0f});
    std::uint32_t d = pieces.Add(middle + u - v, glm::normalize(normal), {1.0f, 0.0f});
    pieces.Quad(a, b, c, d, normal);
}

template <class T>
std::vector<T> Joined(const std::vector<T>& first, size_t firstCount, const std::vector<T>& second,
                      size_t secondCount, const T& fill) {
    // If neither side has the attribute, the result stays empty and the merged mesh goes without
    // it; fill values appear only when one side has it.
    if (first.empty() && second.empty()) return {};
    std::vector<T> joined = first.empty() ? std::vector<T>(firstCount, fill) : first;
    if (second.empty())
        joined.insert(joined.end(), secondCount, fill);
    else
        joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}

} // namespace

void Append(Mesh& target, const Mesh& part, const Matrix4& placement, int subMesh) {
    size_t base = target.vertices().size(), added = part.vertices().size();
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns a
    // normal along (1, 1, 0) towards (0.5, 1, 0), still at right angles to the stretched surface.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    std::vector<Vector3> positions = target.vertices(), normals = part.normals();
    for (const Vector3& p : part.vertices()) positions.push_back(Vector3(placement * glm::vec4(p, 1.0f)));
    for (Vector3& n : normals) n = glm::normalize(normalMatrix * n);
    normals = Joined(target.normals(), base, normals, added, Vector3Up);
    auto colors = Joined(target.colors(), base, part.colors(), added, Color(1.0f));
    auto uvs = Joined(target.uvs(), base, part.uvs(), added, Vector2(0.0f));
    // Vertices go first: attributes and new indices are checked against the larger count. The old
    // indices stay valid because the target's vertices keep their places at the front. Growing the
    // count drops the old attribute arrays, so the joined ones were built beforehand.
    target.SetVertices(positions);
    target.SetNormals(normals);
    target.SetColors(colors);
    target.SetUVs(uvs);
    // A mirror such as x scaled by -1 reverses the winding of each triangle, so two corners are
    // swapped back below.
    bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
    for (int i = 0; i < part.subMeshCount(); ++i) {
        // A copy, since SetTriangles replaces the whole list; a sub-mesh the target lacks starts
        // out empty. Part indices are shifted by base: onto a target of 24 vertices, index 0
        // becomes 24.
        std::vector<std::uint32_t> indices = target.triangles(subMesh + i);
        const auto& extra = part.triangles(i);
        for (size_t k = 0; k < extra.size(); k += 3) {
            auto a = static_cast<std::uint32_t>(base) + extra[k];
            auto b = static_cast<std::uint32_t>(base) + extra[k + 1];
            auto c = static_cast<std::uint32_t>(base) + extra[k + 2];
            if (mirrored) std::swap(b, c);
            indices.insert(indices.end(), {a, b, c});
        }
        target.SetTriangles(indices, subMesh + i);
    }
}

std::shared_ptr<Mesh> Box(const Vector3& size, const Vector3& center) {
    MeshPieces pieces;
    Vector3 half = size * 0.5f;
    // For axis 0, n is half the x size, u half the y size and v half the z size. Both signs of n
    // share u and v, and Triangle turns the opposite face round.
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 n(0.0f), u(0.0f), v(0.0f);
        n[axis] = half[axis];
        u[(axis + 1) % 3] = half[(axis + 1) % 3];
        v[(axis + 2) % 3] = half[(axis + 2) % 3];
        BoxFace(pieces, n, u, v, center);
        BoxFace(pieces, -n, u, v, center);
    }
    return pieces.Finish("Box");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshPieces pieces;
    float top = height * 0.5f;
    // One column more than segments: the last repeats the first position with u = 1 instead of 0,
    // so the texture does not run backwards across the last segment.
    for (int i = 0; i <= segments; ++i) {
        Vector3 out = Around(i, segments);
        float u = static_cast<float>(i) / static_cast<float>(segments);
        pieces.Add(out * radius - Vector3Up * top, out, {u, 0.0f});
        pieces.Add(out * radius + Vector3Up * top, out, {u, 1.0f});
    }
    for (int i = 0; i < segments; ++i) {
        auto first = static_cast<std::uint32_t>(2 * i);
        // The direction through the middle of the segment: with 4 segments, the first side faces
        // step 1 of 8, 45 degrees. Vertices alternate bottom and top, so first + 2 starts the next
        // column.
        Vector3 facing = Around(2 * i + 1, 2 * segments);
        pieces.Quad(first, first + 1, first + 3, first + 2, facing);
    }
    // Caps get rim vertices of their own, because their normals differ from those of the side.
    for (float side : {1.0f, -1.0f}) {
        Vector3 normal = Vector3Up * side;
        std::uint32_t middle = pieces.Add(normal * top, normal, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            Vector3 out = Around(i, segments);
            pieces.Add(out * radius + normal * top, normal, Vector2(0.5f) + Vector2(out.x, out.z) * 0.5f);
        }
        // The rim has no repeated vertex, so the modulo closes it: with 4 segments, the last
        // triangle uses rim vertices 3 and 0.
        for (int i = 0; i < segments; ++i)
            pieces.Triangle(middle, middle + 1 + i, middle + 1 + (i + 1) % segments, normal);
    }
    return pieces.Finish("Cylinder");
}

std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    MeshPieces pieces;
    for (int i = 0; i <= segments; ++i) {
        Vector3 out = Around(i, segments);
        float u = static_cast<float>(i) / static_cast<float>(segments);
        pieces.Add(out * innerRadius, Vector3Up, {u, 0.0f});
        pieces.Add(out * outerRadius, Vector3Up, {u, 1.0f});
    }
    // Even indices lie on the inner edge, odd ones on the outer. The repeated last column makes a
    // modulo unnecessary here.
    for (int i = 0; i < segments; ++i) {
        auto first = static_cast<std::uint32_t>(2 * i);
        pieces.Quad(first, first + 1, first + 3, first + 2, Vector3Up);
    }
    return pieces.Finish("Ring");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    MeshPieces pieces;
    Vector3 towardsViewer = -Vector3Forward;
    float x = width * 0.5f, y = height * 0.5f;
    std::uint32_t a = pieces.Add({-x, -y, 0.0f}, towardsViewer, {0.0f, 0.0f});
    std::uint32_t b = pieces.Add({-x, y, 0.0f}, towardsViewer, {0.0f, 1.0f});
    std::uint32_t c = pieces.Add({x, y, 0.0f}, towardsViewer, {1.0f, 1.0f});
    std::uint32_t d = pieces.Add({x, -y, 0.0f}, towardsViewer, {1.0f, 0.0f});
    pieces.Quad(a, b, c, d, towardsViewer);
    return pieces.Finish("Quad");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int segmentsX, int segmentsZ) {
    segmentsX = std::max(segmentsX, 1);
    segmentsZ = std::max(segmentsZ, 1);
    MeshPieces pieces;
    for (int j = 0; j <= segmentsZ; ++j)
        for (int i = 0; i <= segmentsX; ++i) {
            Vector2 uv(static_cast<float>(i) / segmentsX, static_cast<float>(j) / segmentsZ);
            pieces.Add({(uv.x - 0.5f) * width, 0.0f, (uv.y - 0.5f) * depth}, Vector3Up, uv);
        }
    // Vertices per row, one more than the cells. With segmentsX = 2 a row holds 3, and the cell at
    // i = 1, j = 1 has corners 4, 5, 8 and 7.
    auto row = static_cast<std::uint32_t>(segmentsX + 1);
    for (int j = 0; j < segmentsZ; ++j)
        for (int i = 0; i < segmentsX; ++i) {
            auto a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            pieces.Quad(a, a + 1, a + 1 + row, a + row, Vector3Up);
        }
    return pieces.Finish("Plane");
}

} // namespace engine::MeshBuilder
