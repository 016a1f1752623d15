/*
 * Checks static batching twice over: first by counting what the draw list holds, then by comparing
 * rendered pixels. A shared fixture builds one small world and names its pieces, so that a test
 * can change a piece, gather again and read the rebuild count, the item kinds and the triangles of
 * a batch. The plain fixture opens no GL context; the derived one needs a context and a renderer,
 * and skips its tests if no context can be had. The draw list and the renderer outlive a rebuilt
 * scene within a test, so counts are compared before and after a change rather than read as
 * totals.
 */
#include "platform/gl/GlStaticBatches.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "platform/gl/GlDrawList.h"
#include "platform/gl/GlOffscreenContext.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/PngWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

using engine::Color;
using engine::Vector3;

// Each call makes a new material, even for equal settings. Batches are looked up by material
// pointer, so pieces meant to share a batch must be given the same returned object.
std::shared_ptr<engine::Material> Surface(const char* name, std::initializer_list<const char*> keywords,
                                          const Color& color) {
    auto material = std::make_shared<engine::Material>(name);
    for (const char* keyword : keywords) material->EnableKeyword(keyword);
    material->SetColor(color);
    return material;
}

// Colours differ between neighbouring vertices (0 red, 1 and 2 green, 3 red again), so a batch
// that lost or shifted the colour stream would look different. There must be one colour for each
// vertex.
std::shared_ptr<engine::Mesh> PaintedBox() {
    auto mesh = engine::MeshBuilder::Box(Vector3(1.2f));
    std::vector<Color> colors;
    for (int i = 0; i < mesh->vertexCount(); ++i)
        colors.push_back(i % 3 == 0 ? Color(1.0f, 0.2f, 0.2f, 1.0f) : Color(0.2f, 0.9f, 0.3f, 1.0f));
    mesh->SetColors(colors);
    return mesh;
}

// A box with a second sub-mesh (a lid) for a second material slot.
std::shared_ptr<engine::Mesh> BoxWithLid() {
    auto mesh = engine::MeshBuilder::Box(Vector3(1.4f, 1.0f, 1.4f));
    // The final 1 puts the lid in sub-mesh 1, which is drawn with the renderer's second material;
    // the box stays in sub-mesh 0.
    engine::MeshBuilder::Append(*mesh, *engine::MeshBuilder::Box({1.6f, 0.2f, 1.6f}, {0.0f, 0.6f, 0.0f}),
                                engine::Matrix4(1.0f), 1);
    return mesh;
}

// Every kind of placement a batch has to bake into world space: turned, stretched unevenly,
// mirrored, under a turned and scaled parent, a mesh with two material slots, vertex colours, and a
// piece far enough away for the fog. The blended pane and the moving box are never batched.
class StaticBatchesTest : public ::testing::Test {
public:
    void SetUp() override { BuildScene(); }

    // Also called by the table tests to give each row an untouched scene. It replaces the world,
    // so every entity, renderer or camera pointer taken earlier is dead afterwards.
    void BuildScene() {
        // These are raw pointers into the old world, so they go before that world does.
        pieces.clear();
        world = std::make_unique<engine::World>();
        auto& eye = world->CreateEntity("camera");
        eye.transform().SetPosition({0.0f, 4.0f, -8.0f});
        eye.transform().SetEulerAngles({20.0f, 0.0f, 0.0f});
        camera = &eye.AddComponent<engine::Camera>();
        camera->isMain = true;
        camera->backgroundColor = {0.1f, 0.1f, 0.3f, 1.0f};
        auto& settings = engine::RenderSettings::Of(*world);
        settings.fog = true;
        settings.fogColor = {0.6f, 0.6f, 0.7f, 1.0f};
        // The camera stands at z -8, so Far at z 20 is about 28 away: inside the fog range but
        // near its end. Turned, at z 1, is only just past the start.
        settings.fogStartDistance = 6.0f;
        settings.fogEndDistance = 30.0f;

        // Red and blue are members because tests look up their batches or swap them; the other
        // materials are kept alive by the renderers that use them.
        red = Surface("red", {"LIGHTING_LAMBERT", "USE_COLOR"}, {0.9f, 0.1f, 0.1f, 1.0f});
        blue = Surface("blue", {"LIGHTING_BLINNPHONG", "USE_COLOR"}, {0.2f, 0.3f, 0.9f, 1.0f});
        auto floor = Surface("floor", {"LIGHTING_LAMBERT", "USE_COLOR"}, {0.5f, 0.6f, 0.5f, 1.0f});
        auto grey = Surface("grey", {"LIGHTING_VERTEXLIT", "USE_COLOR"}, {0.7f, 0.7f, 0.7f, 1.0f});
        auto yellow = Surface("yellow", {"LIGHTING_UNLIT", "USE_COLOR"}, {0.9f, 0.8f, 0.1f, 1.0f});
        auto painted = Surface("painted", {"LIGHTING_LAMBERT", "USE_VC"}, {1.0f, 1.0f, 1.0f, 1.0f});
        auto pane = Surface("pane", {"LIGHTING_UNLIT", "USE_COLOR"}, {1.0f, 1.0f, 1.0f, 0.5f});
        // The same factor pair that the Batchable table lists as alpha blended. The pane also sits
        // in the transparent queue, and either one is enough to keep it out of a batch.
        pane->SetInt("_SrcBlend", 5);
        pane->SetInt("_DstBlend", 10);
        pane->SetInt("_ZWrite", 0);
        pane->renderQueue = engine::RenderQueue::transparent;

        Piece("Floor", nullptr, engine::MeshBuilder::Plane(12.0f, 18.0f), {floor}, {0.0f, 0.0f, 5.0f});
        Piece("Turned", nullptr, engine::MeshBuilder::Box(Vector3(1.5f)), {red}, {-2.5f, 0.75f, 1.0f},
              {0, 30, 0});
        Piece("Stretched", nullptr, engine::MeshBuilder::Box(Vector3(1.0f)), {blue}, {0.0f, 1.0f, 2.0f},
              {0, 0, 20}, {1.0f, 2.0f, 0.5f});
        // A negative scale on one axis reverses the triangle winding, so baking the positions
        // alone would turn the faces inside out. The box is off centre because a centred one would
        // look the same mirrored or not.
        Piece("Mirrored", nullptr, engine::MeshBuilder::Box({1.0f, 1.0f, 0.6f}, {0.3f, 0.0f, 0.0f}), {blue},
              {2.5f, 0.75f, 1.0f}, {0, -20, 0}, {-1.2f, 1.2f, 1.2f});
        // The column's world placement comes from both transforms: its local (1, 1, 0) is scaled
        // to (1.5, 1.5, 0), turned by 45 degrees and then moved 8 along z. A batch that used only
        // the local transform would put it elsewhere.
        parent = &world->CreateEntity("Parent");
        parent->transform().SetLocalPosition({0.0f, 0.0f, 8.0f});
        parent->transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
        parent->transform().SetLocalScale(Vector3(1.5f));
        Piece("Column", &parent->transform(), engine::MeshBuilder::Cylinder(0.6f, 2.0f, 16), {grey},
              {1.0f, 1.0f, 0.0f});
        Piece("TwoSlots", nullptr, BoxWithLid(), {red, yellow}, {-3.0f, 0.5f, 6.0f});
        Piece("Painted", nullptr, PaintedBox(), {painted}, {3.0f, 0.6f, 6.0f}, {0, 15, 0});
        Piece("Far", nullptr, engine::MeshBuilder::Box(Vector3(2.0f)), {red}, {0.0f, 1.0f, 20.0f});
        Piece("Pane", nullptr, engine::MeshBuilder::Quad(3.0f, 2.0f), {pane}, {0.5f, 1.5f, -1.0f});
        Piece("Moving", nullptr, engine::MeshBuilder::Box(Vector3(0.8f)), {red}, {-1.0f, 0.4f, 4.0f});
        // Comes after the last piece, since it only reaches renderers that exist. Pane is marked
        // static too, so it is its material that keeps it out of the batches, while Moving stays
        // out by its flag.
        SetStatic(true);
        world->Step(1.0 / 60.0);
    }

    // Adds one renderer under the given parent, or at the top level for null. It leaves isStatic
    // alone, so a piece added after BuildScene has to be marked by the caller.
    engine::MeshRenderer& Piece(const std::string& name, engine::Transform* under,
                                std::shared_ptr<engine::Mesh> mesh,
                                std::vector<std::shared_ptr<engine::Material>> materials,
                                const Vector3& position, const Vector3& euler = Vector3(0.0f),
                                const Vector3& scale = Vector3(1.0f)) {
        auto& entity = world->CreateEntity(name, under);
        entity.transform().SetLocalPosition(position);
        entity.transform().SetLocalEulerAngles(euler);
        entity.transform().SetLocalScale(scale);
        auto& renderer = entity.AddComponent<engine::MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.materials = std::move(materials);
        // The world owns the renderer. A second piece of the same name would take over this entry.
        pieces[name] = &renderer;
        return renderer;
    }

    // Every piece left but the moving box.
    void SetStatic(bool value) {
        // Overwrites the flag on each renderer found, including one that a test has set by hand.
        std::vector<engine::MeshRenderer*> renderers;
        world->FindObjectsOfType(renderers, true);
        for (engine::MeshRenderer* renderer : renderers)
            renderer->isStatic = value && renderer->entity().name() != "Moving";
    }

    // Gather has to come first: it reads the world, and Collect then works on what was gathered
    // for this camera.
    void Collect() {
        drawList.Gather(*world);
        drawList.Collect(*camera);
    }

    int CountItems(GlDrawList::Kind kind) const {
        int count = 0;
        for (const GlDrawList::Item& item : drawList.items()) count += item.kind == kind;
        return count;
    }

    // Compares pointers, not settings, and gives null if no batch uses the material. The batch
    // belongs to the draw list, so look it up again after each Collect.
    const GlStaticBatches::Batch* BatchOf(const std::shared_ptr<engine::Material>& material) const {
        for (const auto& batch : drawList.staticBatches().batches())
            if (batch->material == material) return batch.get();
        return nullptr;
    }

    std::unique_ptr<engine::World> world;
    engine::Camera* camera = nullptr;
    engine::Entity* parent = nullptr;
    std::shared_ptr<engine::Material> red, blue;
    std::map<std::string, engine::MeshRenderer*> pieces;
    // Not reset by BuildScene, so its rebuild count keeps growing over the rows of a table test.
    GlDrawList drawList;
};

TEST_F(StaticBatchesTest, OneItemPerOpaqueMaterialAndNoRebuildWhileNothingChanges) {
    Collect();
    // floor, red, blue, grey, yellow, painted: the moving box and the blended pane stay items of their own.
    EXPECT_EQ(CountItems(GlDrawList::Kind::staticBatch), 6);
    EXPECT_EQ(CountItems(GlDrawList::Kind::mesh), 2);
    const int built = drawList.staticBatches().rebuildCount();
    // One build for each of the six new batches.
    EXPECT_EQ(built, 6);
    ASSERT_NE(BatchOf(red), nullptr);
    // Turned, the box part of TwoSlots and Far: three boxes of 12 triangles.
    EXPECT_EQ(BatchOf(red)->mesh->triangleCount(), 36);

    // The world keeps stepping here, so the count has to stay at 6 because nothing relevant
    // changed, not because no frame passed.
    for (int frame = 0; frame < 3; ++frame) {
        world->Step(1.0 / 60.0);
        Collect();
    }
    EXPECT_EQ(drawList.staticBatches().rebuildCount(), built);
}

TEST_F(StaticBatchesTest, AMembershipChangeRebuildsOnlyTheBatchesItTouches) {
    using Scene = StaticBatchesTest;
    // One change to a fresh scene. The red batch starts with three boxes of 12 triangles, 36 in
    // all, so a row that takes one away expects 24 and one that adds a box expects 48.
    struct Case {
        const char* name;
        // Growth of the rebuild count caused by the change alone. Swapping Far from red to blue
        // costs 2, since one batch loses a member and the other gains it.
        int rebuilds;
        int redTriangles; // after the change
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"member moved", 1, 36,
         [](Scene& t) {
             t.pieces["Far"]->transform().SetLocalPosition({1, 1, 18});
         }},
        {"parent moved", 1, 36,
         [](Scene& t) {
             // Column itself is not touched, yet its world placement changes, so the grey batch
             // must notice a move further up the hierarchy. Red keeps its 36 triangles.
             t.parent->transform().SetLocalPosition({0, 0, 9});
         }},
        {"mesh edited", 1, 36, [](Scene& t) { t.pieces["Far"]->mesh->EditVertices()[0].y += 0.5f; }},
        {"switched off", 1, 24, [](Scene& t) { t.pieces["Far"]->SetEnabled(false); }},
        {"entity deactivated", 1, 24, [](Scene& t) { t.pieces["Turned"]->entity().SetActive(false); }},
        {"destroyed", 1, 24, [](Scene& t) { t.world->Destroy(&t.pieces["Far"]->entity()); }},
        // The red box's batch is rebuilt; the lid's loses its only member and goes.
        {"two-slot member off", 1, 24, [](Scene& t) { t.pieces["TwoSlots"]->SetEnabled(false); }},
        {"material swapped", 2, 24, [](Scene& t) { t.pieces["Far"]->materials[0] = t.blue; }},
        {"no longer static", 1, 24, [](Scene& t) { t.pieces["Far"]->isStatic = false; }},
        {"new member", 1, 48,
         [](Scene& t) {
             // Shares Far's mesh and the red material, so the batch grows from 36 to 48 triangles.
             // The flag is set here because Piece does not set it.
             t.Piece("Late", nullptr, t.pieces["Far"]->mesh, {t.red}, {0, 0.5f, 3}).isStatic = true;
         }},
        {"a moving renderer moved", 0, 36,
         [](Scene& t) {
             // Moving uses the red material as well, but as it is no member its movement must not
             // cost the red batch a rebuild.
             t.pieces["Moving"]->transform().SetLocalPosition({1, 0.4f, 4});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene();
        Collect();
        // Read after the first Collect, so that building the batches of the new scene is not
        // counted as part of the change.
        const int before = drawList.staticBatches().rebuildCount();
        c.change(*this);
        world->Step(1.0 / 60.0);
        Collect();
        EXPECT_EQ(drawList.staticBatches().rebuildCount() - before, c.rebuilds);
        // Ends the whole test on failure, because the next line follows the pointer.
        ASSERT_NE(BatchOf(red), nullptr);
        EXPECT_EQ(BatchOf(red)->mesh->triangleCount(), c.redTriangles);
    }
}

// Column is the only grey piece, so switching off its parent empties that batch. Dropping it
// leaves five batches and must not count as a rebuild.
TEST_F(StaticBatchesTest, ABatchWhoseLastMemberLeavesIsDropped) {
    Collect();
    auto grey = pieces["Column"]->materials[0];
    ASSERT_NE(BatchOf(grey), nullptr);
    const int before = drawList.staticBatches().rebuildCount();
    parent->SetActive(false);
    // No world step in between: the parent's new state has to count at the very next gather.
    Collect();
    EXPECT_EQ(BatchOf(grey), nullptr);
    EXPECT_EQ(CountItems(GlDrawList::Kind::staticBatch), 5);
    EXPECT_EQ(drawList.staticBatches().rebuildCount(), before);

    parent->SetActive(true);
    Collect();
    ASSERT_NE(BatchOf(grey), nullptr);
    // The returning batch must hold exactly its one member's triangles, with nothing left over
    // from before.
    EXPECT_EQ(BatchOf(grey)->mesh->triangleCount(), pieces["Column"]->mesh->triangleCount());
}

void SetFactors(engine::Material& material, int source, int destination) {
    material.SetInt("_SrcBlend", source);
    material.SetInt("_DstBlend", destination);
}

// Needs no world or mesh: blend factors and render queue decide. A material with no factors set
// counts as opaque, and switching off depth writes alone does not rule it out.
TEST(StaticBatchesBatchable, OnlyOpaqueMaterialsAreMerged) {
    struct Case {
        const char* name;
        std::function<void(engine::Material&)> set;
        bool batchable;
    };
    const Case cases[] = {
        {"bare", [](engine::Material&) {}, true},
        {"opaque factors spelled out", [](engine::Material& m) { SetFactors(m, 1, 0); }, true},
        {"no depth writes, still opaque", [](engine::Material& m) { m.SetInt("_ZWrite", 0); }, true},
        {"alpha blended", [](engine::Material& m) { SetFactors(m, 5, 10); }, false},
        {"additive", [](engine::Material& m) { SetFactors(m, 1, 1); }, false},
        {"transparent queue", [](engine::Material& m) { m.renderQueue = engine::RenderQueue::transparent; },
         false},
        {"overlay queue", [](engine::Material& m) { m.renderQueue = engine::RenderQueue::overlay; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Material material;
        c.set(material);
        EXPECT_EQ(GlStaticBatches::Batchable(material), c.batchable);
    }
}

constexpr int frameWidth = 216;
constexpr int frameHeight = 384;

// One context for the whole binary: another GL suite's may be current already (of the same size).
const std::string& ContextFailure() {
    // Static, so the context stays open for later tests instead of closing when this function
    // returns.
    static GlOffscreenContext context;
    // Worked out once; later calls get the same answer. An empty text means that a context is
    // ready, anything else is the reason given for skipping.
    static const std::string failure = [] {
        if (SDL_GL_GetCurrentContext()) return std::string();
        engine::LogCapture quiet;
        return context.Open(frameWidth, frameHeight);
    }();
    return failure;
}

struct Difference {
    int largest = 0; // in any channel of any pixel
    int pixels = 0;  // with a channel off by more than the tolerance
};

// Alpha is ignored, and a pixel counts once however many channels differ. With tolerance 3, (10,
// 20, 30) against (10, 24, 33) has a worst difference of 4 and adds one pixel; a worst difference
// of 3 adds none. Anything past the end of the shorter buffer is not compared.
Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance) {
    Difference result;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(a[i + k]) - int(b[i + k])));
        result.largest = std::max(result.largest, worst);
        result.pixels += worst > tolerance;
    }
    return result;
}

// Pixels that are not the camera's background.
int Covered(const std::vector<std::uint8_t>& rgba) {
    // The camera colour set in BuildScene as bytes: 0.1 * 255 = 25.5 gives 26 and 0.3 * 255 = 76.5
    // gives 77. Change both together.
    const int background[3] = {26, 26, 77};
    int covered = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(rgba[i + k]) - background[k]));
        // The margin of 10 keeps small rounding differences in the background from counting as
        // covered.
        covered += worst > 10;
    }
    return covered;
}

class GlStaticBatchesTest : public StaticBatchesTest {
public:
    void SetUp() override {
        // Must come first, as the renderer needs a current context. The skip leaves SetUp at once,
        // and the test body does not run.
        if (const std::string& why = ContextFailure(); !why.empty()) GTEST_SKIP() << why;
        StaticBatchesTest::SetUp();
        renderer = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer->Init());
    }

    // Draws the world as it is now, without stepping it, and reads the frame back.
    std::vector<std::uint8_t> Render() {
        renderer->Render(*world, frameWidth, frameHeight);
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(pixels, w, h));
        return pixels;
    }

    // The same frame drawn with every piece on its own.
    std::vector<std::uint8_t> RenderUnbatched() {
        SetStatic(false);
        std::vector<std::uint8_t> pixels = Render();
        // Marks the pieces static again, so the next Render is batched.
        SetStatic(true);
        return pixels;
    }

    // Rounding in world space on the CPU instead of on the GPU may move an edge pixel or a
    // highlight by a step or two; a wrong placement, normal or fog moves whole faces.
    static constexpr int tolerance = 3;
    // 216 * 384 = 82944 pixels, divided by 500: up to 165 pixels may exceed the tolerance.
    static constexpr int strayPixels = frameWidth * frameHeight / 500;

    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(GlStaticBatchesTest, BatchesDrawTheSamePixelsAsThePiecesOneByOne) {
    const std::vector<std::uint8_t> unbatched = RenderUnbatched();
    // Copied before the next Render, which brings new figures.
    const RenderStats apart = renderer->stats();
    const std::vector<std::uint8_t> batched = Render();
    const RenderStats merged = renderer->stats();
    WritePng("/tmp/gl-static-batches.png", batched, frameWidth, frameHeight);

    EXPECT_EQ(apart.staticBatches, 0);
    // Red covers three sub-meshes, blue two, and floor, grey, yellow and painted one each: nine
    // sub-meshes in six batches.
    EXPECT_EQ(merged.staticBatches, 6);
    // Nine sub-meshes of static pieces become six draws.
    EXPECT_EQ(apart.drawCalls - merged.drawCalls, 3);
    // Merging may save draw calls but must not lose or double a triangle.
    EXPECT_EQ(merged.triangles, apart.triangles);

    const Difference difference = Compare(unbatched, batched, tolerance);
    EXPECT_LE(difference.pixels, strayPixels) << "largest channel difference " << difference.largest;
    // The scene must fill the frame for the comparison to mean anything.
    EXPECT_GT(Covered(batched), frameWidth * frameHeight / 2);
}

// Each row is checked two ways: the batched frame after the change must match the same world drawn
// piece by piece, and it must differ from the first frame exactly when the row says so.
TEST_F(GlStaticBatchesTest, AChangedMemberShowsInTheNextFrame) {
    using Scene = GlStaticBatchesTest;
    struct Case {
        const char* name;
        bool shows; // whether the next frame differs from the first
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"switched off", true, [](Scene& t) { t.pieces["Turned"]->SetEnabled(false); }},
        {"entity deactivated", true, [](Scene& t) { t.pieces["Mirrored"]->entity().SetActive(false); }},
        {"parent deactivated", true, [](Scene& t) { t.parent->SetActive(false); }},
        {"destroyed", true, [](Scene& t) { t.world->Destroy(&t.pieces["Stretched"]->entity()); }},
        {"moved", true,
         [](Scene& t) {
             t.pieces["Turned"]->transform().SetLocalPosition({-1, 0.75f, 0});
         }},
        {"switched off, drawn, back on", false,
         [](Scene& t) {
             t.pieces["Painted"]->SetEnabled(false);
             // This frame makes the painted batch lose its only member, so the batch has to be
             // made anew once the piece is back on.
             t.Render();
             t.pieces["Painted"]->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene();
        const std::vector<std::uint8_t> first = Render();
        c.change(*this);
        world->Step(1.0 / 60.0);
        const std::vector<std::uint8_t> next = Render();
        // Drawn after the change, so it shows the changed scene without any batch.
        const std::vector<std::uint8_t> expected = RenderUnbatched();
        EXPECT_LE(Compare(expected, next, tolerance).pixels, strayPixels);
        // Guards the check above, which would also pass if the change had no effect on the
        // picture.
        EXPECT_EQ(Compare(first, next, tolerance).pixels > strayPixels, c.shows);
    }
}

} // namespace
} // namespace platform
