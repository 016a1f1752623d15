/*
 * Checks that drawing equal copies as instanced groups gives the same picture as drawing them one
 * by one, with fewer calls. InstancingScene builds a grid of cars and runs the draw list through
 * the grouping without any GL, so group sizes and matrices can be tested on their own.
 * GlInstancingTest adds a renderer and compares frames, using the same scene with unshared meshes
 * as the ungrouped reference. Scene changes are followed by a world step before the next grouping
 * or frame, and tests with several cases rebuild the scene for each one.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "platform/gl/GlDrawList.h"
#include "platform/gl/GlInstanceGroups.h"
#include "platform/gl/GlOffscreenContext.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/PngWriter.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace platform {
namespace {

using engine::Color;
using engine::Vector3;

std::shared_ptr<engine::Material> Surface(const char* name, std::initializer_list<const char*> keywords,
                                          const Color& color) {
    auto material = std::make_shared<engine::Material>(name);
    for (const char* keyword : keywords) material->EnableKeyword(keyword);
    material->SetColor(color);
    return material;
}

// A car-like body: a box with a round lamp on top as a second material slot. The lamp's slanted
// normals show whether a stretched placement turns them as the inverse-transpose does.
std::shared_ptr<engine::Mesh> Body() {
    auto mesh = engine::MeshBuilder::Box(Vector3(0.8f, 0.5f, 1.2f));
    // The last argument puts the cylinder into submesh 1, which is drawn with the second entry of
    // a renderer's materials, the lamp.
    engine::MeshBuilder::Append(*mesh, *engine::MeshBuilder::Cylinder(0.25f, 0.2f, 16),
                                glm::translate(engine::Matrix4(1.0f), Vector3(0.1f, 0.35f, -0.3f)), 1);
    return mesh;
}

// Copies of one body in a grid, as the level's cars are: one shared body material, and per copy its
// own copy of the lamp material, lit or dark. Placements turn, stretch unevenly and mirror.
class InstancingScene : public ::testing::Test {
public:
    // Builds the scene anew, so it may be called repeatedly in one test. The two "every" values
    // pick the last copy of each run, and zero picks none: with 5 copies, mirroredEvery 2 takes
    // copies 1 and 3, and litEvery 5 takes copy 4.
    void BuildScene(int copies, int mirroredEvery = 0, int litEvery = 0) {
        // These pointers lead to components of the old world, which is destroyed when the next
        // line replaces it.
        renderers.clear();
        world = std::make_unique<engine::World>();
        auto& eye = world->CreateEntity("camera");
        // Close up for a few copies, further back for a car park.
        eye.transform().SetPosition(copies <= 6 ? Vector3(0.0f, 3.5f, -6.0f) : Vector3(0.0f, 6.0f, -9.0f));
        eye.transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        camera = &eye.AddComponent<engine::Camera>();
        camera->isMain = true;
        camera->backgroundColor = {0.1f, 0.1f, 0.3f, 1.0f};
        auto& settings = engine::RenderSettings::Of(*world);
        settings.fog = true;
        settings.fogColor = {0.6f, 0.6f, 0.7f, 1.0f};
        settings.fogStartDistance = 6.0f;
        settings.fogEndDistance = 25.0f;

        body = Surface("body", {"LIGHTING_BLINNPHONG", "USE_COLOR"}, {0.3f, 0.6f, 0.9f, 1.0f});
        lamp = Surface("lamp", {"LIGHTING_LAMBERT", "USE_COLOR"}, dark);
        mesh = Body();
        // Up to 6 copies stand in one row; more fill rows of 10, so 90 copies make 9 rows.
        const int columns = copies <= 6 ? copies : 10;
        for (int i = 0; i < copies; ++i) {
            // Centres the row on x = 0: five columns run from -2.2 to 2.2.
            const float x = (static_cast<float>(i % columns) - 0.5f * static_cast<float>(columns - 1)) * 1.1f;
            const float z = static_cast<float>(i / columns) * 1.6f;
            const bool mirrored = mirroredEvery > 0 && i % mirroredEvery == mirroredEvery - 1;
            const bool lit = litEvery > 0 && i % litEvery == litEvery - 1;
            AddCopy(i, {x, 0.3f, z}, mirrored, lit);
        }
        world->Step(1.0 / 60.0);
    }

    void AddCopy(int i, const Vector3& position, bool mirrored, bool lit) {
        auto& entity = world->CreateEntity("car " + std::to_string(i));
        entity.transform().SetLocalPosition(position);
        // The turn repeats every 5 copies, from -50 to 50 degrees, and the stretch every 3, as
        // 1.0, 1.4 and 1.8. Neighbours thus differ in placement, and a matrix given to the wrong
        // copy shows in the picture.
        entity.transform().SetLocalEulerAngles({0.0f, 25.0f * static_cast<float>(i % 5) - 50.0f, 0.0f});
        const float stretch = 1.0f + 0.4f * static_cast<float>(i % 3);
        // A negative scale on one axis reverses the winding of the triangles, so a mirrored copy
        // cannot share a draw with upright ones.
        entity.transform().SetLocalScale({mirrored ? -stretch : stretch, 1.0f, 1.0f});
        auto& renderer = entity.AddComponent<engine::MeshRenderer>();
        renderer.mesh = mesh;
        // The lamp is a separate object per copy, so lamps can group only if materials are
        // compared by content; the body material is the same object everywhere.
        auto ownLamp = std::make_shared<engine::Material>(*lamp);
        ownLamp->name = "lamp (copy)";
        if (lit) ownLamp->SetColor(litColor);
        renderer.materials = {body, ownLamp};
        renderers.push_back(&renderer);
    }

    // Every renderer with a mesh of its own: nothing left to group, each copy drawn the old way.
    void UnshareMeshes() {
        for (engine::MeshRenderer* renderer : renderers)
            renderer->mesh = std::make_shared<engine::Mesh>(*mesh);
    }

    // Sizes of the groups that Build made (instanced steps only), largest first.
    std::vector<int> GroupSizes() {
        drawList.Gather(*world);
        drawList.Collect(*camera);
        groups.Build(drawList.items());
        std::vector<int> sizes;
        for (const GlInstanceGroups::Step& step : groups.steps())
            if (step.instances > 0) sizes.push_back(step.instances);
        std::sort(sizes.rbegin(), sizes.rend());
        return sizes;
    }

    const Color dark{0.3f, 0.05f, 0.05f, 1.0f};
    const Color litColor{1.0f, 0.1f, 0.1f, 1.0f};
    std::unique_ptr<engine::World> world;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    // The body object is used by the copies directly, while the lamp is only the pattern that
    // their own lamps are copied from.
    std::shared_ptr<engine::Material> body, lamp;
    // Owned by the world and valid until the next BuildScene; the index is the copy's number.
    std::vector<engine::MeshRenderer*> renderers;
    GlDrawList drawList;
    GlInstanceGroups groups;
};

// Five cars with two slots each give ten items, so two groups of 5 are the starting point. A
// change to one lamp leaves the body group whole, {5, 4}, while a change to a whole car affects
// both slots, {4, 4}.
TEST_F(InstancingScene, GroupsFollowMeshSlotLookAndWinding) {
    using Scene = InstancingScene;
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        std::vector<int> sizes; // of the instanced groups, largest first
    };
    const Case cases[] = {
        {"five alike: body and equal lamp copies", [](Scene&) {}, {5, 5}},
        {"one lamp lit", [](Scene& t) { t.renderers[4]->materials[1]->SetColor(t.litColor); }, {5, 4}},
        {"one mirrored",
         [](Scene& t) {
             t.renderers[1]->transform().SetLocalScale({-1, 1, 1});
         },
         {4, 4}},
        {"two mirrored",
         [](Scene& t) {
             t.renderers[1]->transform().SetLocalScale({-1, 1, 1});
             // Mirrored in y instead of x, this copy still has one negative axis and so the same
             // reversed winding as copy 1. The two form a group of their own in each slot.
             t.renderers[3]->transform().SetLocalScale({1, -1, 1});
         },
         {3, 3, 2, 2}},
        {"a lamp copy with an extra number",
         [](Scene& t) { t.renderers[0]->materials[1]->SetFloat("_Shininess", 8.0f); },
         {5, 4}},
        {"a lamp copy with another keyword",
         [](Scene& t) { t.renderers[2]->materials[1]->EnableKeyword("USE_VC"); },
         {5, 4}},
        {"a lamp copy in a later opaque queue",
         [](Scene& t) { t.renderers[2]->materials[1]->renderQueue = engine::RenderQueue::geometry + 50; },
         {5, 4}},
        {"blended lamps in an opaque queue group all the same (no depth order to keep there)",
         [](Scene& t) {
             for (engine::MeshRenderer* r : t.renderers) {
                 r->materials[1]->SetInt("_SrcBlend", 5);
                 r->materials[1]->SetInt("_DstBlend", 10);
             }
         },
         {5, 5}},
        {"transparent-queue lamps stay apart",
         [](Scene& t) {
             // The lamps still look alike, so the queue alone keeps them apart: blended items need
             // their depth order, which grouping could break. The bodies remain as the one group
             // of 5.
             for (engine::MeshRenderer* r : t.renderers)
                 r->materials[1]->renderQueue = engine::RenderQueue::transparent;
         },
         {5}},
        {"static copies go to the static batches",
         [](Scene& t) {
             for (engine::MeshRenderer* r : t.renderers) r->isStatic = true;
         },
         {}},
        {"one switched off", [](Scene& t) { t.renderers[0]->SetEnabled(false); }, {4, 4}},
        {"meshes of their own", [](Scene& t) { t.UnshareMeshes(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene(5);
        c.change(*this);
        world->Step(1.0 / 60.0);
        EXPECT_EQ(GroupSizes(), c.sizes);
        // Every item is drawn exactly once: as a step of its own or as one instance of a group.
        int drawn = 0;
        // A step without instances stands for one item drawn alone, hence the minimum of 1. With
        // sizes {5, 4} that is 5 + 4 + 1 = 10 items.
        for (const GlInstanceGroups::Step& step : groups.steps()) drawn += std::max(step.instances, 1);
        EXPECT_EQ(drawn, static_cast<int>(drawList.items().size()));
        // Only members of groups have a matrix here, so {5, 4} needs 9 for its 10 items.
        EXPECT_EQ(groups.matrices().size(),
                  static_cast<size_t>(std::accumulate(c.sizes.begin(), c.sizes.end(), 0)));
    }
}

// Four unmirrored cars with equal lamps leave no item single, so each step must be instanced. With
// one mesh in the scene, the submesh number alone tells which group an item belongs to.
TEST_F(InstancingScene, GroupMatricesAreTheMembersPlacementsInListOrder) {
    BuildScene(4);
    // Called for the draw list and groups it fills; the sizes are not needed.
    GroupSizes();
    const std::vector<GlDrawList::Item>& items = drawList.items();
    for (const GlInstanceGroups::Step& step : groups.steps()) {
        ASSERT_GT(step.instances, 0);
        // The members are the items of the step's mesh and slot, front to back as the list has them.
        std::vector<const engine::Matrix4*> expected;
        for (const GlDrawList::Item& item : items)
            if (item.subMesh == items[static_cast<size_t>(step.item)].subMesh)
                expected.push_back(&item.component->transform().localToWorldMatrix());
        ASSERT_EQ(expected.size(), static_cast<size_t>(step.instances));
        // The groups share one matrix array, and firstInstance is where this group's run begins in
        // it.
        for (int k = 0; k < step.instances; ++k)
            EXPECT_EQ(groups.matrices()[static_cast<size_t>(step.firstInstance + k)],
                      *expected[static_cast<size_t>(k)]);
    }
}

TEST(GlInstanceGroupsSameLook, NamesAndTagsAsideEveryDifferenceCounts) {
    struct Case {
        const char* name;
        std::function<void(engine::Material&)> change;
        bool same;
    };
    // Serves only as an address that is not null and lives as long as the program. No texture
    // object is behind it, so the comparison must never look through the pointer.
    const engine::Texture* someTexture = reinterpret_cast<const engine::Texture*>(&typeid(Case));
    // Setting a value counts even if it is null: a null texture differs from a texture never set.
    // Writing the colour that is already there changes nothing.
    const Case cases[] = {
        {"a plain copy", [](engine::Material&) {}, true},
        {"renamed", [](engine::Material& m) { m.name = "other"; }, true},
        {"tagged", [](engine::Material& m) { m.SetOverrideTag("RenderType", "Opaque"); }, true},
        {"another colour",
         [](engine::Material& m) {
             m.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
         },
         false},
        {"another specular colour", [](engine::Material& m) { m.SetColor("_SpecColor", Color(0.5f)); },
         false},
        {"same colour set again", [](engine::Material& m) { m.SetColor(m.color()); }, true},
        {"a number", [](engine::Material& m) { m.SetInt("_Cull", 0); }, false},
        {"a texture", [someTexture](engine::Material& m) { m.SetTexture("_MainTex", someTexture); }, false},
        {"a null texture", [](engine::Material& m) { m.SetTexture("_MainTex", nullptr); }, false},
        {"a keyword more", [](engine::Material& m) { m.EnableKeyword("USE_VC"); }, false},
        {"a keyword swapped",
         [](engine::Material& m) {
             // The number of keywords stays at two, so comparing counts would miss this change.
             m.DisableKeyword("LIGHTING_LAMBERT");
             m.EnableKeyword("LIGHTING_UNLIT");
         },
         false},
        {"another shader", [](engine::Material& m) { m.shader = "Other/Shader"; }, false},
        {"another queue", [](engine::Material& m) { m.renderQueue = engine::RenderQueue::geometry + 1; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto original = Surface("lamp", {"LIGHTING_LAMBERT", "USE_COLOR"}, {1.0f, 0.0f, 0.0f, 1.0f});
        original->SetFloat("_Shininess", 12.0f);
        engine::Material copy = *original;
        c.change(copy);
        // Asked both ways round, because a comparison that walks through the properties of one
        // material only would miss an extra one in the other.
        EXPECT_EQ(GlInstanceGroups::SameLook(*original, copy), c.same);
        EXPECT_EQ(GlInstanceGroups::SameLook(copy, *original), c.same);
    }
}

constexpr int frameWidth = 216;
constexpr int frameHeight = 384;

// One context for the whole binary: another GL suite's may be current already (of the same size).
const std::string& ContextFailure() {
    // Both statics live until the program ends, so the context outlasts the renderers of the
    // single tests. Opening is tried once; after a failure each test that asks gets the same
    // reason and skips.
    static GlOffscreenContext context;
    static const std::string failure = [] {
        if (SDL_GL_GetCurrentContext()) return std::string();
        // Takes up what a failed opening logs, since the reason is passed on as the skip message.
        engine::LogCapture quiet;
        return context.Open(frameWidth, frameHeight);
    }();
    return failure;
}

// Pixels (by their largest channel difference) further apart than the tolerance.
int PixelsApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance) {
    int apart = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(a[i + k]) - int(b[i + k])));
        apart += worst > tolerance;
    }
    return apart;
}

// Pixels that are not the camera's background.
int Covered(const std::vector<std::uint8_t>& rgba) {
    // The camera's background from BuildScene in bytes: 0.1 * 255 = 25.5 gives 26 and 0.3 * 255 =
    // 76.5 gives 77. The two places must change together.
    const std::vector<std::uint8_t> background = {26, 26, 77, 255};
    int covered = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        covered += PixelsApart({rgba.begin() + static_cast<long>(i), rgba.begin() + static_cast<long>(i) + 4},
                               background, 10);
    return covered;
}

class GlInstancingTest : public InstancingScene {
public:
    void SetUp() override {
        // The context must be current before the renderer is created, because Init makes GL calls.
        // Skipping here also keeps the test body from running without a renderer.
        if (const std::string& why = ContextFailure(); !why.empty()) GTEST_SKIP() << why;
        renderer = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer->Init());
    }

    std::vector<std::uint8_t> Render() {
        renderer->Render(*world, frameWidth, frameHeight);
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(pixels, w, h));
        return pixels;
    }

    // The same frame with every copy drawn on its own.
    std::vector<std::uint8_t> RenderOneByOne() {
        const std::shared_ptr<engine::Mesh> shared = mesh;
        UnshareMeshes();
        std::vector<std::uint8_t> pixels = Render();
        for (engine::MeshRenderer* r : renderers) r->mesh = shared;
        return pixels;
    }

    // The normal matrix inverted on the GPU instead of the CPU may move a highlight or an edge pixel
    // by a step; a wrong placement, winding or normal moves whole faces.
    static constexpr int tolerance = 3;
    // 216 * 384 / 500 is 165 pixels, about 0.2 percent of the frame.
    static constexpr int strayPixels = frameWidth * frameHeight / 500;

    std::unique_ptr<GlRenderer> renderer;
};

// The car park has two body groups, upright and mirrored, and four lamp groups, as each of these
// can be lit or dark: 6 calls instead of 180.
TEST_F(GlInstancingTest, InstancedCopiesDrawTheSamePixelsAsOneByOne) {
    struct Case {
        const char* name;
        int copies, mirroredEvery, litEvery;
        int instancedDraws; // groups of two or more
        int callsSaved;     // against one call per copy and slot
    };
    const Case cases[] = {
        // Bodies: 3 upright + 2 mirrored; lamps: 2 upright dark, 1 upright lit, 2 mirrored dark.
        {"a few, two mirrored, one lit", 5, 2, 5, 4, 10 - 5},
        // More than the instance buffer starts with: it has to grow.
        {"a car park", 90, 4, 3, 6, 180 - 6},
    };
    // Stays open over both cases, so a message from any frame fails the test at the end.
    engine::LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene(c.copies, c.mirroredEvery, c.litEvery);
        const std::vector<std::uint8_t> apart = RenderOneByOne();
        // Kept as a copy, because the next Render brings the numbers of its own frame.
        const RenderStats single = renderer->stats();
        const std::vector<std::uint8_t> instanced = Render();
        const RenderStats grouped = renderer->stats();
        WritePng(std::string("/tmp/gl-instancing-") + std::to_string(c.copies) + ".png", instanced,
                 frameWidth, frameHeight);

        EXPECT_EQ(single.instancedDraws, 0);
        EXPECT_EQ(grouped.instancedDraws, c.instancedDraws);
        // Calls that both frames make alike cancel out in the difference, so the expected value
        // counts car draws alone.
        EXPECT_EQ(single.drawCalls - grouped.drawCalls, c.callsSaved);
        // Equal triangle counts show that grouping neither drops a copy nor draws one twice.
        EXPECT_EQ(grouped.triangles, single.triangles);
        EXPECT_LE(PixelsApart(apart, instanced, tolerance), strayPixels);
        // The copies must fill a good part of the frame for the comparison to mean anything.
        EXPECT_GT(Covered(instanced), frameWidth * frameHeight / 10);
    }
    // The message is evaluated only on failure, when there is at least one line, so front() is
    // never called on an empty list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
}

// Draws one frame before the change, so that anything the renderer keeps between frames is already
// in place and would show as a stale copy. The changed frame must match its own one-by-one
// reference and also differ from the first frame.
TEST_F(GlInstancingTest, AMovedOrChangedCopyShowsInTheNextFrame) {
    using Scene = GlInstancingTest;
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"moved",
         [](Scene& t) {
             t.renderers[1]->transform().SetLocalPosition({0.5f, 1.2f, 2.0f});
         }},
        {"turned mirrored",
         [](Scene& t) {
             t.renderers[2]->transform().SetLocalScale({-1.4f, 1.0f, 1.0f});
         }},
        {"lamp lit", [](Scene& t) { t.renderers[0]->materials[1]->SetColor(t.litColor); }},
        {"one more copy",
         [](Scene& t) {
             // Copy 5 takes turn and stretch from its number, -50 degrees and 1.8, and makes the
             // groups larger than in the frame before.
             t.AddCopy(5, {0.0f, 0.3f, 2.5f}, false, false);
         }},
        {"one switched off", [](Scene& t) { t.renderers[3]->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene(5);
        const std::vector<std::uint8_t> first = Render();
        c.change(*this);
        world->Step(1.0 / 60.0);
        const std::vector<std::uint8_t> next = Render();
        const std::vector<std::uint8_t> expected = RenderOneByOne();
        EXPECT_LE(PixelsApart(expected, next, tolerance), strayPixels);
        // Without this, a change hidden from the camera would pass the comparison above and prove
        // nothing.
        EXPECT_GT(PixelsApart(first, next, tolerance), strayPixels) << "the change must show";
    }
}

} // namespace
} // namespace platform
