/*
 * Checks generated shapes and the rules a mesh enforces on its arrays. One table of shapes feeds
 * both the size checks and the winding check, so a new row is covered by both. Other tests join
 * shapes into one mesh, feed it arrays that do not fit, or rewrite vertices in place. Throughout,
 * indices must refer to existing vertices, per-vertex arrays must match the vertex count, and the
 * winding must agree with the normals.
 */
#include "engine/render/Mesh.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct BuilderCase {
    const char* name;
    // A function and not a mesh, so each test builds its own fresh instance.
    std::function<std::shared_ptr<Mesh>()> build;
    int vertices;
    int triangles;
    Vector3 boundsMin, boundsMax;
};

// A box has 6 faces with 4 corners of their own, hence 24 vertices and 12 triangles. A plane of 3
// x 2 cells has 4 * 3 = 12 grid points and 3 * 2 * 2 = 12 triangles. The ring repeats its seam: 2
// * (16 + 1) = 34 vertices.
std::vector<BuilderCase> BuilderCases() {
    // Cylinder counts follow 4 * (n + 1) vertices and 4 * n triangles: 8 segments give 36 and 32.
    // A request for 1 segment is raised to 3, giving 16 and 12. Three segments do not touch every
    // axis extreme, so the bounds are uneven: z runs from -0.5 to 1.
    return {
        {"box",
         [] {
             return MeshBuilder::Box({2.0f, 4.0f, 6.0f});
         },
         24,
         12,
         {-1, -2, -3},
         {1, 2, 3}},
        {"box off centre",
         [] {
             return MeshBuilder::Box({1.0f, 1.0f, 1.0f}, {5.0f, 0.5f, 0.0f});
         },
         24,
         12,
         {4.5f, 0.0f, -0.5f},
         {5.5f, 1.0f, 0.5f}},
        {"cylinder",
         [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 8); },
         36,
         32,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
        {"cylinder with too few segments",
         [] { return MeshBuilder::Cylinder(1.0f, 1.0f, 1); },
         16,
         12,
         {-0.8660254f, -0.5f, -0.5f},
         {0.8660254f, 0.5f, 1.0f}},
        {"ring", [] { return MeshBuilder::Ring(9.0f, 10.0f, 16); }, 34, 32, {-10, 0, -10}, {10, 0, 10}},
        {"quad", [] { return MeshBuilder::Quad(2.0f, 1.0f); }, 4, 2, {-1, -0.5f, 0}, {1, 0.5f, 0}},
        {"plane 3 x 2", [] { return MeshBuilder::Plane(6.0f, 4.0f, 3, 2); }, 12, 12, {-3, 0, -2}, {3, 0, 2}},
    };
}

TEST(MeshBuilderTest, ShapesHaveTheirCountsAndBounds) {
    for (const auto& c : BuilderCases()) {
        SCOPED_TRACE(c.name);
        auto mesh = c.build();
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
        EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
        EXPECT_EQ(mesh->uvs().size(), mesh->vertices().size());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->bounds().min()[axis], c.boundsMin[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(mesh->bounds().max()[axis], c.boundsMax[axis], 1e-5f) << "axis " << axis;
        }
    }
}

// Culling keeps clockwise faces: a triangle wound the wrong way vanishes on screen.
TEST(MeshBuilderTest, EveryTriangleFacesWhereItsNormalsPoint) {
    for (const auto& c : BuilderCases()) {
        SCOPED_TRACE(c.name);
        auto mesh = c.build();
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // In this winding the cross product points to the visible side. For (0,0,0), (0,2,0),
            // (1,0,0) it is (0,0,-2), towards a camera that looks along +z.
            Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // The length is twice the area. Without the skip, a collapsed triangle would give a
            // dot product near 0 and fail although it has no side to face.
            if (glm::length(face) < 1e-6f) continue; // degenerate sliver
            for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(face, n[t[i + k]]), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(MeshBuilderTest, OutwardFacesMeanOutwardNormals) {
    auto box = MeshBuilder::Box({2.0f, 2.0f, 2.0f});
    // The box is centred on the origin, so a corner's position itself points outwards: here each
    // dot product is 1.
    for (size_t i = 0; i < box->vertices().size(); ++i)
        EXPECT_GT(glm::dot(box->normals()[i], box->vertices()[i]), 0.0f) << "vertex " << i;
    // A quad is meant to be seen by a camera looking along +z.
    auto quad = MeshBuilder::Quad(1.0f, 1.0f);
    EXPECT_EQ(quad->normals().front(), Vector3(0.0f, 0.0f, -1.0f));
    auto ring = MeshBuilder::Ring(1.0f, 2.0f, 8);
    EXPECT_EQ(ring->normals().front(), Vector3Up);
}

TEST(MeshBuilderTest, RecalculatedNormalsOfABoxAreItsFlatFaceNormals) {
    auto box = MeshBuilder::Box({1.0f, 3.0f, 2.0f});
    // Copied because RecalculateNormals rewrites the mesh's own normals.
    std::vector<Vector3> built = box->normals();
    // The result stays flat because the faces do not share corners; shared corners would be
    // averaged into slanted normals.
    box->RecalculateNormals();
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_NEAR(box->normals()[i].x, built[i].x, 1e-6f) << "vertex " << i;
        EXPECT_NEAR(box->normals()[i].y, built[i].y, 1e-6f) << "vertex " << i;
        EXPECT_NEAR(box->normals()[i].z, built[i].z, 1e-6f) << "vertex " << i;
    }
}

TEST(MeshBuilderTest, AppendPlacesPartsAndKeepsTheirFacesOutwards) {
    Mesh car("Car");
    MeshBuilder::Append(car, *MeshBuilder::Box({2.0f, 1.0f, 4.0f}));
    // The part is moved to the rear edge, so its far side lies at -2 - 0.1 = -2.1 and its top at
    // 0.5 + 0.1 = 0.6, both beyond the body.
    Matrix4 lights = glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.5f, -2.0f));
    MeshBuilder::Append(car, *MeshBuilder::Box({2.0f, 0.2f, 0.2f}), lights, 1);
    // A scale of -1 on one axis mirrors the quad and reverses its winding, so Append has to swap
    // the index order for such transforms.
    MeshBuilder::Append(car, *MeshBuilder::Quad(1.0f, 1.0f), glm::scale(Matrix4(1.0f), Vector3(-1.0f, 1, 1)));

    EXPECT_EQ(car.vertexCount(), 24 + 24 + 4);
    EXPECT_EQ(car.subMeshCount(), 2);
    // Parts appended without a submesh number go to submesh 0, here the body and the quad.
    EXPECT_EQ(car.triangles(0).size(), (12u + 2u) * 3u);
    EXPECT_EQ(car.triangles(1).size(), 12u * 3u);
    EXPECT_NEAR(car.bounds().min().z, -2.1f, 1e-6f);
    EXPECT_NEAR(car.bounds().max().y, 0.6f, 1e-6f);
    // The mirrored quad still faces -z, and its winding agrees with its normal.
    const auto& t = car.triangles(0);
    // The quad was appended last to this submesh, so the final three indices are its own. They are
    // already shifted past the 48 vertices of the two boxes.
    size_t last = t.size() - 3;
    Vector3 face = glm::cross(car.vertices()[t[last + 1]] - car.vertices()[t[last]],
                              car.vertices()[t[last + 2]] - car.vertices()[t[last]]);
    EXPECT_LT(face.z, 0.0f);
    EXPECT_LT(car.normals()[t[last]].z, 0.0f);
}

TEST(MeshTest, RefusesArraysThatDoNotFitAndSaysWhy) {
    LogCapture capture;
    Mesh mesh("Road");
    const Vector3 three[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetVertices(three);
    // Three vertices allow the indices 0 to 2.
    const std::uint32_t outOfRange[] = {0, 1, 3};
    const std::uint32_t notTriangles[] = {0, 1};
    const Vector3 twoNormals[] = {Vector3Up, Vector3Up};
    mesh.SetTriangles(outOfRange);
    mesh.SetTriangles(notTriangles);
    mesh.SetNormals(twoNormals);
    // A refused array is dropped as a whole, with one error for each call, and the mesh stays as
    // it was.
    EXPECT_EQ(mesh.triangleCount(), 0);
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_EQ(capture.CountErrors(), 3);
    EXPECT_TRUE(capture.AnyContaining("Mesh \"Road\""));

    const std::uint32_t one[] = {0, 1, 2};
    mesh.SetTriangles(one);
    const Vector3 two[] = {{0, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(two); // would leave index 2 dangling
    EXPECT_EQ(mesh.vertexCount(), 3);
    EXPECT_EQ(capture.CountErrors(), 4);
}

TEST(MeshTest, NewVertexCountDropsAttributesOfTheOldCount) {
    Mesh mesh;
    const Vector3 three[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const Color colors[] = {Color(1.0f), Color(1.0f), Color(1.0f)};
    mesh.SetVertices(three);
    mesh.SetColors(colors);
    // Setting the same number of vertices again keeps the colours, since they still match one to
    // one.
    mesh.SetVertices(three);
    EXPECT_EQ(mesh.colors().size(), 3u);
    const Vector3 four[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh.SetVertices(four);
    EXPECT_TRUE(mesh.colors().empty());
}

TEST(MeshTest, DynamicRewritesReuseStorageAndBumpTheVersion) {
    auto mesh = MeshBuilder::Plane(1.0f, 1.0f, 4, 4);
    mesh->MarkDynamic();
    EXPECT_TRUE(mesh->isDynamic());
    std::vector<Vector3> moved = mesh->vertices();
    for (Vector3& v : moved) v.y += 2.0f;
    // The address is compared later to show that a rewrite of equal size does not reallocate.
    const Vector3* storage = mesh->vertices().data();
    auto before = mesh->version();

    mesh->SetVertices(moved);
    EXPECT_EQ(mesh->vertices().data(), storage);
    EXPECT_GT(mesh->version(), before);
    EXPECT_FLOAT_EQ(mesh->bounds().center.y, 2.0f);

    before = mesh->version();
    // The loop writes straight into the storage, so EditVertices itself has to account for the
    // change in version.
    for (Vector3& v : mesh->EditVertices()) v.y = 5.0f;
    EXPECT_GT(mesh->version(), before);
    EXPECT_FLOAT_EQ(mesh->bounds().center.y, 2.0f); // edits wait for RecalculateBounds
    mesh->RecalculateBounds();
    EXPECT_FLOAT_EQ(mesh->bounds().center.y, 5.0f);
    EXPECT_EQ(mesh->vertices().data(), storage);
}

TEST(MeshTest, RecalculateNormalsSmoothsSharedVerticesByArea) {
    // Two triangles sharing the edge 0-1: one facing -z (large), one facing -y (small).
    Mesh mesh;
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 0.5f}};
    mesh.SetVertices(points);
    // The first face gives the cross product (0,0,-2), the second (0,-0.5,0). Added without
    // normalising first, the sum at vertex 0 is (0,-0.5,-2), so the area acts as the weight; only
    // the sum is then scaled to length 1.
    const std::uint32_t faces[] = {0, 2, 1, 0, 1, 3};
    mesh.SetTriangles(faces);
    mesh.RecalculateNormals();
    EXPECT_NEAR(mesh.normals()[2].z, -1.0f, 1e-6f); // only in the large face
    EXPECT_NEAR(mesh.normals()[3].y, -1.0f, 1e-6f); // only in the small one
    Vector3 shared = mesh.normals()[0];
    EXPECT_NEAR(glm::length(shared), 1.0f, 1e-6f);
    // Weights 2 and 0.5: the normal leans four times as far towards the large face.
    EXPECT_NEAR(shared.z / shared.y, 4.0f, 1e-5f);
}

} // namespace
} // namespace engine
