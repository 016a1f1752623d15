/*
 * Follows skid marks from the points handed in to the mesh built from them. AddSkidMark stores a
 * point in a slot and answers its number, which the caller passes back to join the next point to
 * it; a later world step then rebuilds the mesh if a point was added. The tests therefore add
 * points, call Step and read the result by position: slot n owns vertices 4n to 4n+3 and indices
 * 6n to 6n+5. Numbers keep counting past the 1024 slots, so after the first wrap a number and its
 * slot differ.
 */
#include "game/cars/Skidmarks.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarvik {
namespace {

using engine::Vector3;

constexpr double frameTime = 1.0 / 60.0;
constexpr float halfWidth = 0.275f * 0.5f;
constexpr float lowered = -0.02f; // the ground offset along the default (0, -1, 0) up

// The drawer as the main scene has it: mesh renderer and marks on one entity.
class SkidmarksTest : public ::testing::Test {
protected:
    SkidmarksTest() {
        renderer = &entity.AddComponent<engine::MeshRenderer>();
        marks = &entity.AddComponent<Skidmarks>();
    }

    // One strip along +z: a point every `spacing` units from z = 0, with these intensities.
    std::vector<int> Strip(int points, float spacing = 1.0f, float intensity = 1.0f, float x = 0.0f) {
        std::vector<int> numbers;
        int last = -1;
        for (int i = 0; i < points; ++i) {
            // The -1 of the first round starts a new strip; from then on each answer links the
            // next point. The spacings used here are above the minimum distance, as a closer point
            // would answer the old number again and the strip would come out shorter than asked.
            last = marks->AddSkidMark({x, 0.0f, spacing * static_cast<float>(i)}, intensity, last);
            numbers.push_back(last);
        }
        return numbers;
    }

    void Step() { world.Step(frameTime); }
    const engine::Mesh& Mesh() const { return *marks->mesh; }
    Vector3 Vertex(int i) const { return Mesh().vertices().at(static_cast<size_t>(i)); }

    // Members are built in this order: the capture stands before the world exists, and `entity`
    // needs the finished world to be created in.
    engine::LogCapture capture;
    engine::World world;
    engine::Entity& entity = world.CreateEntity("Skidmarks");
    engine::MeshRenderer* renderer = nullptr;
    Skidmarks* marks = nullptr;
};

TEST_F(SkidmarksTest, TheRendererDrawsTheMarksMeshAndInstanceFindsTheDrawer) {
    EXPECT_EQ(renderer->mesh, marks->mesh);
    EXPECT_TRUE(marks->mesh->isDynamic());
    EXPECT_EQ(Skidmarks::Instance(), marks);
    // The arrays have their full size from the start: 1024 slots with 4 corners each make 4096
    // vertices, and with 6 indices each 6144.
    EXPECT_EQ(marks->skidmarks.size(), 1024u);
    EXPECT_EQ(marks->vertices.size(), 4096u);
    EXPECT_EQ(marks->triangles.size(), 6144u);
}

// Stands outside the class above because that one puts a drawer into its world before each test.
TEST(SkidmarksLookupTest, InstanceWithoutADrawerLogsAndAnswersNull) {
    engine::LogCapture capture;
    engine::World world;
    EXPECT_EQ(Skidmarks::Instance(), nullptr);
    EXPECT_TRUE(capture.ContainsError("[Kelvo] Skidmarks not found!"));
}

TEST_F(SkidmarksTest, APointCloserThanMinDistanceContinuesFromThePreviousOne) {
    struct Case {
        const char* name;
        Vector3 next;
        bool added;
    };
    // The rejected points lie 0.05, 0.05 and 0.08 from the first and the accepted one 0.15, so the
    // limit is held between 0.08 and 0.15. A rejected point answers the number of the previous
    // one, so the caller can go on linking from there.
    const Case cases[] = {
        {"0.05 further on", {0.0f, 0.0f, 0.05f}, false},
        {"0.05 to the side", {0.05f, 0.0f, 0.0f}, false},
        {"only higher up, within reach", {0.0f, 0.08f, 0.0f}, false},
        {"0.15 further on", {0.0f, 0.0f, 0.15f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marks->ClearSkidmarks();
        const int first = marks->AddSkidMark({0.0f, 0.0f, 0.0f}, 1.0f, -1);
        Step();
        // Read after a Step, so the rebuild for the first point is already counted and a later
        // change can come only from the second point.
        const auto version = Mesh().version();
        const int next = marks->AddSkidMark(c.next, 1.0f, first);
        EXPECT_EQ(next, c.added ? first + 1 : first);
        EXPECT_EQ(marks->numMarks, c.added ? 2 : 1);
        // Has to be read before the next Step, which does the rebuild and takes the flag down
        // again.
        EXPECT_EQ(marks->updated, c.added);
        Step();
        EXPECT_EQ(Mesh().version() != version, c.added) << "the mesh is rebuilt only after a new point";
    }
}

TEST_F(SkidmarksTest, AStripsFirstQuadHasNoLengthAndTheThirdPointDrawsTheFirstVisibleOne) {
    Strip(2);
    Step();
    // The first point (slot 0) draws nothing; quad 1 joins it to the second, whose edges it took.
    const Vector3 left{halfWidth, lowered, 1.0f}, right{-halfWidth, lowered, 1.0f};
    for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(Vertex(corner), Vector3(0.0f)) << corner;
    EXPECT_EQ(Vertex(4), left);
    EXPECT_EQ(Vertex(5), right);
    EXPECT_EQ(Vertex(6), left);
    EXPECT_EQ(Vertex(7), right);

    // Linked to number 1, the point at z = 1. Its quad starts at vertex 4 * 2 = 8 and runs from z
    // = 1 to z = 2, sharing the edge where quad 1 ended, so the strip has no gap.
    marks->AddSkidMark({0.0f, 0.0f, 2.0f}, 1.0f, 1);
    Step();
    EXPECT_EQ(Vertex(8), left);
    EXPECT_EQ(Vertex(9), right);
    EXPECT_EQ(Vertex(10), Vector3(halfWidth, lowered, 2.0f));
    EXPECT_EQ(Vertex(11), Vector3(-halfWidth, lowered, 2.0f));
    // Quad 2 owns indices 12 to 17. Its two triangles share the diagonal between corners 9 and 10;
    // another corner order could turn a face away from the viewer.
    const std::vector<std::uint32_t> quad2(Mesh().triangles().begin() + 12, Mesh().triangles().begin() + 18);
    EXPECT_EQ(quad2, (std::vector<std::uint32_t>{8, 10, 9, 10, 11, 9}));
    const std::vector<engine::Vector2> uvs(Mesh().uvs().begin() + 8, Mesh().uvs().begin() + 12);
    EXPECT_EQ(uvs, (std::vector<engine::Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST_F(SkidmarksTest, VertexAlphaFollowsEachPointsIntensityClampedToOne) {
    struct Point {
        float intensity;
        float alpha;
    };
    const Point points[] = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.55f, 0.55f}, {1.7f, 1.0f}};
    int last = -1;
    for (int i = 0; i < 4; ++i)
        last = marks->AddSkidMark({0.0f, 0.0f, static_cast<float>(i)}, points[i].intensity, last);
    Step();
    const auto& colors = Mesh().colors();
    // Slot 0 draws nothing, so the check starts at quad 1. Corners 0 and 1 carry the previous
    // point's alpha and corners 2 and 3 the point's own: quad 3 goes from 0.55 to 1, its 1.7 being
    // clamped.
    for (int quad = 1; quad < 4; ++quad) {
        SCOPED_TRACE(quad);
        const float from = points[quad - 1].alpha, to = points[quad].alpha;
        const float expected[4] = {from, from, to, to};
        for (int corner = 0; corner < 4; ++corner) {
            const engine::Color& color = colors.at(static_cast<size_t>(4 * quad + corner));
            EXPECT_FLOAT_EQ(color.a, expected[corner]);
            EXPECT_EQ(Vector3(color), Vector3(0.0f)) << "black marks";
        }
    }
}

// The answer is -1, the same value that starts a strip, so a caller that passes it on with the
// next point leaves a gap instead of a line across the pause.
TEST_F(SkidmarksTest, ANegativeIntensityAddsNothing) {
    Strip(3);
    Step();
    const MarkSection before = marks->skidmarks[3];
    EXPECT_EQ(marks->AddSkidMark({5.0f, 0.0f, 5.0f}, -0.01f, 2), -1);
    EXPECT_EQ(marks->numMarks, 3);
    EXPECT_FALSE(marks->updated);
    EXPECT_EQ(marks->skidmarks[3].pos, before.pos) << "the next slot is untouched";
}

TEST_F(SkidmarksTest, TheRingWrapsAtTheLimitAndDropsQuadsWhosePreviousPointWasOverwritten) {
    constexpr float spacing = 0.2f;
    const std::vector<int> numbers = Strip(1024, spacing);
    Step();
    // Number 1024 goes to slot 1024 % 1024 = 0, while the answer keeps counting upwards. A link
    // can thus be told apart from one to point 0, which used that slot before.
    EXPECT_EQ(marks->AddSkidMark({0.0f, 0.0f, spacing * 1024.0f}, 1.0f, numbers.back()), 1024);
    EXPECT_EQ(marks->numMarks, 1025);
    EXPECT_FLOAT_EQ(marks->skidmarks[0].pos.z, spacing * 1024.0f) << "the newest point took the oldest slot";
    Step();

    // Quad n is slot n's: the newest quad (point 1023 to 1024) first; then points 1 and 2 draw
    // nothing, as their previous points are no newer than point 1, the oldest left; then 2 -> 3 onwards.
    const auto& vertices = Mesh().vertices();
    EXPECT_FLOAT_EQ(vertices[0].z, spacing * 1023.0f);
    EXPECT_FLOAT_EQ(vertices[2].z, spacing * 1024.0f);
    for (int corner = 4; corner < 12; ++corner) EXPECT_EQ(vertices[static_cast<size_t>(corner)], Vector3(0.0f)) << corner;
    // Quad 3 runs from z = 0.4 to 0.6 and quad 1023 from 204.4 to 204.6, each from the previous
    // point to its own. The asserts end the test at the first wrong quad instead of reporting a
    // shift a thousand times.
    for (int quad = 3; quad < 1024; ++quad) {
        SCOPED_TRACE(quad);
        ASSERT_NEAR(vertices[static_cast<size_t>(4 * quad)].z, spacing * static_cast<float>(quad - 1), 1e-3f);
        ASSERT_NEAR(vertices[static_cast<size_t>(4 * quad + 2)].z, spacing * static_cast<float>(quad), 1e-3f);
    }
    const engine::Bounds& bounds = Mesh().bounds();
    EXPECT_NEAR(bounds.min().z, 0.0f, 1e-3f) << "the quads left at the origin count";
    EXPECT_NEAR(bounds.max().z, spacing * 1024.0f, 1e-3f);

    // The next point takes slot 1 and draws from point 1024; slot 3 (from point 2) drops out.
    EXPECT_EQ(marks->AddSkidMark({0.0f, 0.0f, spacing * 1025.0f}, 1.0f, 1024), 1025);
    Step();
    // `vertices` still refers to the mesh's own data, so after the Step it shows the rebuilt
    // corners: slot 1 now runs from 204.8 to 205.
    EXPECT_FLOAT_EQ(vertices[4].z, spacing * 1024.0f);
    EXPECT_FLOAT_EQ(vertices[6].z, spacing * 1025.0f);
    // Point 2 is now the oldest one left, and a quad needs a previous point newer than that. Slot
    // 3 is therefore blank and slot 4, from point 3 at z = 0.6, is the first old quad still drawn.
    EXPECT_EQ(vertices[12], Vector3(0.0f));
    EXPECT_NEAR(vertices[16].z, spacing * 3.0f, 1e-3f);
    EXPECT_NEAR(Mesh().bounds().max().z, spacing * 1025.0f, 1e-3f);
}

TEST_F(SkidmarksTest, ClearingEmptiesTheMeshAtOnceAndNumberingStartsAgain) {
    // Laid at x = 3, so a corner left over from this strip could not be mistaken for one of the
    // strip laid at x = 0 after the clearing.
    Strip(5, 1.0f, 1.0f, 3.0f);
    Step();
    ASSERT_GT(Mesh().triangleCount(), 0);
    marks->ClearSkidmarks();
    // Checked without a Step in between: clearing empties the mesh itself and does not wait for a
    // rebuild.
    EXPECT_EQ(Mesh().vertexCount(), 0);
    EXPECT_EQ(Mesh().triangleCount(), 0);
    EXPECT_EQ(marks->numMarks, 0);
    Step();
    EXPECT_EQ(Mesh().vertexCount(), 0) << "nothing to rebuild";

    EXPECT_EQ(marks->AddSkidMark({0.0f, 0.0f, 0.0f}, 1.0f, -1), 0);
    marks->AddSkidMark({0.0f, 0.0f, 1.0f}, 1.0f, 0);
    Step();
    EXPECT_EQ(Vertex(4).x, halfWidth);
    EXPECT_EQ(Vertex(8), Vector3(0.0f)) << "the old strip's quads were wiped with the arrays";
    // The third quad's triangles now only reach corners at the origin: it covers nothing.
    for (int corner = 12; corner < 18; ++corner)
        EXPECT_EQ(Mesh().vertices().at(Mesh().triangles().at(corner)), Vector3(0.0f)) << corner;
}

TEST_F(SkidmarksTest, FixedHeightReplacesThePointsHeight) {
    marks->useFixedYPos = true;
    marks->fixedYPos = 0.5f;
    Strip(2);
    // The fixed height replaces the y of 0 before the ground offset is added, so the points end at
    // 0.5 - 0.02 = 0.48.
    EXPECT_FLOAT_EQ(marks->skidmarks[0].pos.y, 0.5f + lowered);
    EXPECT_FLOAT_EQ(marks->skidmarks[1].pos.y, 0.5f + lowered);
}

TEST_F(SkidmarksTest, RebuildsReuseTheMeshsStorage) {
    Strip(3);
    Step();
    // The addresses are taken after a first rebuild, once the storage exists. The 37 rebuilds that
    // follow must leave them alone; a moved block would mean that the mesh allocates while a car
    // is skidding.
    const Vector3* vertices = Mesh().vertices().data();
    const std::uint32_t* indices = Mesh().triangles().data();
    const engine::Color* colors = Mesh().colors().data();
    for (int i = 3; i < 40; ++i) {
        marks->AddSkidMark({0.0f, 0.0f, static_cast<float>(i)}, 1.0f, i - 1);
        Step();
    }
    EXPECT_EQ(Mesh().vertices().data(), vertices);
    EXPECT_EQ(Mesh().triangles().data(), indices);
    EXPECT_EQ(Mesh().colors().data(), colors);
    EXPECT_EQ(marks->numMarks, 40);
}

} // namespace
} // namespace Tarvik
