/*
 * Renders small scenes into an offscreen GL context and judges them by the pixels read back,
 * alongside tests of the mesh cache, the shader variants and the blend state. All GL cases share
 * one context, opened on first use, and are skipped with its error when it can't be opened.
 * GlRendererTest keeps a world and a renderer per test: a test builds a scene, calls RenderAndRead
 * and then samples the frame with At. GlFeaturePixelTest instead builds a new world and renderer
 * in each Draw call and returns a single pixel, so materials can be compared with each other. The
 * tests of variant keys and blend factors need no context.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "platform/gl/GlBlendState.h"
#include "platform/gl/GlEdgeSmoothing.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlOffscreenContext.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/gl/GlShaderVariants.h"
#include "platform/gl/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace platform {
namespace {

constexpr int frameWidth = 216;
constexpr int frameHeight = 384;

// One context for every GL case: starting SDL per case would cost most of the run.
const std::string& ContextFailure() {
    static GlOffscreenContext context;
    // Runs once, on the first call, and keeps the result: an empty string means the context is
    // open, anything else is the reason shown by every skipped test. The capture holds back what
    // opening logs.
    static const std::string failure = [] {
        engine::LogCapture quiet;
        return context.Open(frameWidth, frameHeight);
    }();
    return failure;
}

// GTEST_SKIP returns from the function it is expanded in, so use this directly in a SetUp or test
// body that returns void. A skip in SetUp keeps the test body from running. The do/while makes it
// one statement, also after an if without braces.
#define REQUIRE_GL()                                                                   \
    do {                                                                               \
        if (const std::string& why = ContextFailure(); !why.empty()) GTEST_SKIP() << why; \
    } while (false)

// Channels from 0 to 255, held as int so that differences may go negative and sums may pass 255.
struct Pixel {
    int r, g, b;
};

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL();
        world = std::make_unique<engine::World>();
        // Screen and frame have the same size, so layout positions and pixel positions agree.
        world->screen() = {frameWidth, frameHeight};
        renderer = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer->Init());
        // Texts find their font through the services, so it is registered once the renderer is
        // initialised and before a scene is built.
        world->services().Set<engine::Font>(&renderer->font());
    }

    // A lit red box in the middle, a half filled blue bar across the bottom fifth and a white
    // title across the top fifth. The background stays visible beside the box, and several tests
    // sample it there.
    void BuildScene() {
        auto& eye = world->CreateEntity("camera");
        eye.transform().SetPosition({0.0f, 0.0f, -5.0f});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.isMain = true;
        camera.backgroundColor = background;

        auto& box = world->CreateEntity("box");
        auto& boxRenderer = box.AddComponent<engine::MeshRenderer>();
        boxRenderer.mesh = engine::MeshBuilder::Box(engine::Vector3(1.5f));
        auto red = std::make_shared<engine::Material>("red");
        red->EnableKeyword("LIGHTING_LAMBERT");
        red->EnableKeyword("USE_COLOR");
        red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        boxRenderer.SetSharedMaterial(red);

        auto& canvasEntity = world->CreateEntity("canvas");
        canvasEntity.AddComponent<engine::Canvas>();
        auto& bar = world->CreateEntity("bar", &canvasEntity.transform());
        auto& barRect = bar.AddComponent<engine::RectTransform>();
        // With no size delta and no offset the rectangle is just its anchors: the full 216 pixels
        // wide and 0.2 * 384, about 77 pixels, high, whatever the canvas scale.
        barRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.2f});
        barRect.SetSizeDelta({0.0f, 0.0f});
        barRect.SetAnchoredPosition({0.0f, 0.0f});
        auto& image = bar.AddComponent<engine::Image>();
        image.color = {0.0f, 0.0f, 1.0f, 1.0f};
        image.type = engine::ImageType::filled;
        image.fillMethod = engine::FillMethod::horizontal;
        image.SetFillAmount(0.5f);

        auto& title = world->CreateEntity("title", &canvasEntity.transform());
        auto& titleRect = title.AddComponent<engine::RectTransform>();
        titleRect.SetAnchors({0.0f, 0.8f}, {1.0f, 1.0f});
        titleRect.SetSizeDelta({0.0f, 0.0f});
        titleRect.SetAnchoredPosition({0.0f, 0.0f});
        auto& text = title.AddComponent<engine::Text>();
        text.text = "关卡 1";
        text.fontSize = 150;
        text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    }

    // x from the left, y from the bottom.
    Pixel At(int x, int y) const {
        // Rows are stored from the top, so y is flipped: At(0, 0) reads row 383, byte 383 * 216 *
        // 4 = 330912. There is no range check; x and y must lie within the frame, and
        // RenderAndRead must have filled the pixels.
        size_t i = (static_cast<size_t>(frameHeight - 1 - y) * frameWidth + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    bool IsBackground(const Pixel& p) const {
        // The background colour in bytes, with 2 of slack for rounding. Change it together with
        // the background field.
        return std::abs(p.r - 25) <= 2 && std::abs(p.g - 153) <= 2 && std::abs(p.b - 51) <= 2;
    }

    // The sizes are checked because At computes its index from the frame constants. A fatal
    // assertion here ends this helper, not the test that called it.
    void RenderAndRead() {
        renderer->Render(*world, frameWidth, frameHeight);
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
        ASSERT_EQ(w, frameWidth);
        ASSERT_EQ(h, frameHeight);
    }

    // Written as n / 255 so that each channel lands on a whole byte: 25, 153 and 51.
    const engine::Color background{25.0f / 255.0f, 153.0f / 255.0f, 51.0f / 255.0f, 1.0f};
    std::unique_ptr<engine::World> world;
    // Declared after the world, so it is destroyed before it.
    std::unique_ptr<GlRenderer> renderer;
    std::vector<std::uint8_t> pixels;
};

TEST_F(GlRendererTest, SceneAndUiLandWhereTheyBelong) {
    BuildScene();
    world->Step(1.0 / 60.0);
    RenderAndRead();
    EXPECT_TRUE(WritePng("/tmp/gl-test.png", pixels, frameWidth, frameHeight));

    Pixel centre = At(frameWidth / 2, frameHeight / 2);
    EXPECT_GT(centre.r, 120) << "the lit red box";
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);

    // The bar fills the bottom fifth, only its left half (fill 0.5 from the left).
    Pixel barLeft = At(frameWidth / 4, frameHeight / 10);
    // The bar is unlit and opaque, so its colour must come back exactly, unlike the shaded box
    // above.
    EXPECT_EQ(barLeft.r, 0);
    EXPECT_EQ(barLeft.g, 0);
    EXPECT_EQ(barLeft.b, 255);
    EXPECT_TRUE(IsBackground(At(frameWidth * 3 / 4, frameHeight / 10)));

    // Between box and bar, beside the box: untouched background, opaque.
    EXPECT_TRUE(IsBackground(At(8, frameHeight / 2)));
    // Pixel carries no alpha, so the byte is read directly. This index is not flipped as in At:
    // row 38 counts from the top, which puts the sample in the title's strip.
    size_t alphaIndex = (static_cast<size_t>(frameHeight / 10) * frameWidth + frameWidth / 4) * 4 + 3;
    EXPECT_EQ(pixels[alphaIndex], 255) << "blending must keep the frame opaque";

    int textPixels = 0;
    // Counts over the whole strip, rows 307 to 383, instead of sampling one point, so the test
    // does not depend on the exact shape or place of a glyph.
    for (int y = frameHeight * 4 / 5; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x)
            if (Pixel p = At(x, y); p.r > 200 && p.g > 200 && p.b > 200) ++textPixels;
    EXPECT_GT(textPixels, 30) << "white glyphs in the title's rectangle";

    RenderStats stats = renderer->stats();
    // Only the box is a mesh in the cache's sense; the bar and the title add nothing to this
    // count.
    EXPECT_EQ(stats.meshUploads, 1);
    EXPECT_GE(stats.drawCalls, 2);
}

// A model in the UI is drawn in its own rectangle, over what lies below, fitted and tinted: in its
// colours under a white tint, a silhouette under a black one, and nothing outside the rectangle.
TEST_F(GlRendererTest, UiModelsDrawInsideTheirRectangleTintedByTheirColour) {
    auto& eye = world->CreateEntity("camera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.isMain = true;
    camera.backgroundColor = background;
    auto& canvasEntity = world->CreateEntity("canvas");
    // A reference resolution equal to the frame makes one canvas unit one pixel, so the offsets
    // below can be used directly as sample positions.
    canvasEntity.AddComponent<engine::Canvas>().referenceResolution = {frameWidth, frameHeight};
    auto red = std::make_shared<engine::Material>("red");
    // Unlit, so the result depends on the material's colour and the tint alone and not on any
    // light.
    red->EnableKeyword("LIGHTING_UNLIT");
    red->EnableKeyword("USE_COLOR");
    red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    auto model = [&](const char* name, float x, const engine::Color& tint) {
        auto& entity = world->CreateEntity(name, &canvasEntity.transform());
        auto& rect = entity.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta({60.0f, 60.0f});
        rect.SetAnchoredPosition({x, 0.0f});
        auto& mesh = entity.AddComponent<engine::UiMesh>();
        // The box is 3 units wide and its rectangle 60 pixels: the model's own size should not
        // matter, as it is fitted to the rectangle.
        mesh.model = {engine::MeshBuilder::Box(engine::Vector3(3.0f)), {red}};
        mesh.color = tint;
    };
    // The rectangles span x 28 to 88 and 128 to 188, which leaves a gap of 40 pixels around the
    // frame's centre at 108.
    model("owned", -50.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    model("locked", 50.0f, {0.0f, 0.0f, 0.0f, 1.0f});
    RenderAndRead();
    const int middle = frameHeight / 2;
    const Pixel owned = At(frameWidth / 2 - 50, middle), locked = At(frameWidth / 2 + 50, middle);
    EXPECT_GT(owned.r, 200);
    EXPECT_LT(owned.g, 40);
    EXPECT_LT(locked.r + locked.g + locked.b, 30);
    EXPECT_TRUE(IsBackground(At(frameWidth / 2, middle))) << "between the two rectangles";
    // The rectangles end 30 pixels above the middle, so this sample lies 10 pixels outside.
    EXPECT_TRUE(IsBackground(At(frameWidth / 2 - 50, middle + 40))) << "above the first";
    EXPECT_GE(renderer->stats().drawCalls, 2);
}

// Plain images shaped by the UI shader: a rounded card leaves its corners to what lies below, a
// shadow darkens under it; a ring leaves its middle open; a silhouette is black even for a
// material that ignores the tint.
TEST_F(GlRendererTest, TheUiShaderRoundsCornersCastsShadowsDrawsIconsAndBlackensSilhouettes) {
    auto& eye = world->CreateEntity("camera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.isMain = true;
    camera.backgroundColor = background;
    auto& canvasEntity = world->CreateEntity("canvas");
    canvasEntity.AddComponent<engine::Canvas>().referenceResolution = {frameWidth, frameHeight};
    // The explicit reference return type matters: without it the lambda would return by value, and
    // setting the corner radius or the icon would not reach the component in the world.
    auto image = [&](const char* name, engine::Vector2 size, engine::Vector2 at) -> engine::Image& {
        auto& entity = world->CreateEntity(name, &canvasEntity.transform());
        auto& rect = entity.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        auto& picture = entity.AddComponent<engine::Image>();
        picture.color = {1.0f, 1.0f, 1.0f, 1.0f};
        return picture;
    };
    // Covers x 8 to 88 and y 182 to 242, so its centre is the (48, 212) that cx and cy hold below.
    engine::Image& card = image("card", {80.0f, 60.0f}, {-60.0f, 20.0f});
    card.cornerRadius = 20.0f;
    card.shadow = true;
    engine::Image& ring = image("ring", {60.0f, 60.0f}, {60.0f, 20.0f});
    ring.icon = engine::ImageIcon::ring;
    auto& car = world->CreateEntity("locked", &canvasEntity.transform());
    auto& carRect = car.AddComponent<engine::RectTransform>();
    carRect.SetSizeDelta({40.0f, 40.0f});
    carRect.SetAnchoredPosition({0.0f, -50.0f});
    auto shiny = std::make_shared<engine::Material>("shiny");
    shiny->EnableKeyword("LIGHTING_UNLIT"); // white, and no colour keyword to take a tint
    auto& mesh = car.AddComponent<engine::UiMesh>();
    mesh.model = {engine::MeshBuilder::Box(engine::Vector3(3.0f)), {shiny}};
    mesh.color = {0.0f, 0.0f, 0.0f, 1.0f};
    RenderAndRead();

    const int cx = frameWidth / 2 - 60, cy = frameHeight / 2 + 20;
    const Pixel middle = At(cx, cy);
    EXPECT_GT(middle.r + middle.g + middle.b, 700) << "the card's face";
    // Two pixels inside the left edge. The corners of radius 20 leave the side straight up to 30 -
    // 20 = 10 above the centre, so this is the last straight row.
    EXPECT_FALSE(IsBackground(At(cx - 38, cy + 10))) << "its straight side";
    // One pixel inside both edges, yet outside the arc: its centre is at (-20, 10) from the
    // card's, so the sample is 19 away on each axis, about 26.9 in all, against a radius of 20.
    const Pixel corner = At(cx - 39, cy + 29);
    EXPECT_LT(corner.r + corner.g + corner.b, 600) << "its rounded corner is not white";
    // Six pixels below the card's lower edge. The background's green is 153, so a value between 60
    // and 150 means darkened but not covered.
    const Pixel under = At(cx, cy - 36);
    EXPECT_LT(under.g, 150) << "the shadow darkens the background below the card";
    EXPECT_GT(under.g, 60) << "but softly";

    // The ring's outer radius is at most 30, half its rectangle; 25 from the centre falls in the
    // band.
    const Pixel ringMiddle = At(frameWidth / 2 + 60, cy), ringBand = At(frameWidth / 2 + 60 + 25, cy);
    EXPECT_TRUE(IsBackground(ringMiddle)) << "the ring is open in the middle";
    EXPECT_GT(ringBand.r, 200) << "and drawn in its band";

    const Pixel locked = At(frameWidth / 2, frameHeight / 2 - 50);
    EXPECT_LT(locked.r + locked.g + locked.b, 15) << "a silhouette is black";
}

TEST_F(GlRendererTest, BackgroundGradientFromTheCameraEntity) {
    BuildScene();
    auto* camera = world->FindObjectOfType<engine::Camera>();
    // A renderer with a material and no mesh, on the camera's own entity, is what the renderer
    // draws as the sky in place of the plain background colour.
    auto& sky = camera->entity().AddComponent<engine::MeshRenderer>();
    auto gradient = std::make_shared<engine::Material>("sky");
    gradient->SetColor("_ColorTop", {1.0f, 1.0f, 0.0f, 1.0f});
    gradient->SetColor("_ColorBot", {0.0f, 0.0f, 0.0f, 1.0f});
    sky.SetSharedMaterial(gradient);
    world->Step(1.0 / 60.0);
    RenderAndRead();
    // Both samples are left of the box and at heights 288 and 96, clear of the bar below 77 and
    // the title above 307.
    Pixel high = At(8, frameHeight * 3 / 4), low = At(8, frameHeight / 4);
    EXPECT_GT(high.r, low.r + 60) << "yellow at the top fading to black at the bottom";
    // Red and green are equal in both end colours, so they must stay equal at every height in
    // between.
    EXPECT_EQ(high.r, high.g);
    EXPECT_LT(high.b, 5);
}

// A box turned on its side, so its edges step across the pixel grid: smoothing, either way, puts
// in-between colours on the steps and leaves the box's face and the sky away from it as they are.
TEST_F(GlRendererTest, EdgesAreSmoothedEitherWayAndFlatPartsStayExact) {
    BuildScene();
    world->FindObjectOfType<engine::MeshRenderer>()->transform().SetRotation(
        engine::QuaternionMath::Euler(0.0f, 0.0f, 17.0f));
    world->Step(1.0 / 60.0);
    struct Case {
        const char* name;
        int samples;
        GlRenderer::Smoothing smoothing;
        bool smooth;
    };
    // The unsmoothed case has to come first: it sets the face colour that the two smoothed cases
    // are compared with.
    const Case cases[] = {
        {"no smoothing", 0, GlRenderer::Smoothing::multisample, false},
        {"multisampling", 4, GlRenderer::Smoothing::multisample, true},
        {"edge pass", 4, GlRenderer::Smoothing::edgePass, true},
    };
    Pixel face{}, unsmoothedFace{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings stay on the renderer, so each case sets both and does not inherit one from
        // the case before.
        renderer->SetSamples(c.samples);
        renderer->SetSmoothing(c.smoothing);
        RenderAndRead();
        face = At(frameWidth / 2, frameHeight / 2);
        if (!c.smooth) unsmoothedFace = face;
        // Rows through the box, clear of the UI bar and the title.
        int between = 0;
        for (int y = frameHeight * 3 / 10; y < frameHeight * 7 / 10; ++y)
            for (int x = 0; x < frameWidth; ++x) {
                const Pixel p = At(x, y);
                // A pixel is in between when it is neither the face's colour nor the background's.
                // The face is taken from this case's own frame.
                const bool onFace = std::abs(p.r - face.r) <= 3 && std::abs(p.g - face.g) <= 3 && std::abs(p.b - face.b) <= 3;
                if (!onFace && !IsBackground(p)) ++between;
            }
        if (c.smooth) EXPECT_GT(between, 100) << "the box's slanted edges are stepped";
        else EXPECT_LT(between, 20);
        // Far from any edge the smoothing must leave the frame alone: the background at the left,
        // and the face's centre to the exact value.
        EXPECT_TRUE(IsBackground(At(4, frameHeight / 2)));
        EXPECT_EQ(face.r, unsmoothedFace.r);
        EXPECT_EQ(face.g, unsmoothedFace.g);
    }
}

TEST_F(GlRendererTest, UnchangedFramesUploadNothingAgain) {
    BuildScene();
    world->Step(1.0 / 60.0);
    renderer->Render(*world, frameWidth, frameHeight);
    renderer->Render(*world, frameWidth, frameHeight);
    // The count runs on over frames and does not restart with each Render: one upload after two
    // frames, two after the mesh has changed.
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    // Recalculating marks the mesh as changed even though its shape is the same, and that is
    // enough for a new upload.
    world->FindObjectOfType<engine::MeshRenderer>()->mesh->RecalculateNormals();
    renderer->Render(*world, frameWidth, frameHeight);
    EXPECT_EQ(renderer->stats().meshUploads, 2);
}

class GlMeshCacheTest : public ::testing::Test {
protected:
    // The cache creates GL buffers, so it needs the context though it draws nothing here.
    void SetUp() override { REQUIRE_GL(); }
};

TEST_F(GlMeshCacheTest, UploadsOnlyOnVersionChangeAndInPlaceWhenSizesMatch) {
    GlMeshCache cache;
    std::shared_ptr<engine::Mesh> mesh = engine::MeshBuilder::Box(engine::Vector3(1.0f));
    cache.Get(mesh);
    cache.Get(mesh);
    EXPECT_EQ(cache.uploadCount(), 1);

    // Editing through EditVertices is what makes the cache see a new version. The vertex count
    // stays the same, so the existing buffers are refilled.
    mesh->EditVertices()[0].x += 0.1f;
    const GlMeshCache::Entry& entry = cache.Get(mesh);
    EXPECT_EQ(cache.uploadCount(), 2);
    EXPECT_EQ(cache.inPlaceCount(), 1);
    // Six faces of two triangles with three indices each.
    EXPECT_EQ(entry.subMeshes.at(0).count, 36);

    // The contents are copied into the same Mesh object. The cache therefore finds its old entry,
    // but with sizes that no longer match.
    std::shared_ptr<engine::Mesh> bigger = engine::MeshBuilder::Cylinder(1.0f, 1.0f, 12);
    *mesh = *bigger;
    cache.Get(mesh);
    EXPECT_EQ(cache.uploadCount(), 3);
    EXPECT_EQ(cache.inPlaceCount(), 1) << "a new size needs new buffers";

    std::weak_ptr<engine::Mesh> gone = mesh;
    // The cache does not keep meshes alive: once the last owner is gone, Prune drops the entry.
    mesh.reset();
    cache.Prune();
    EXPECT_EQ(cache.size(), 0u);
}

class GlShaderVariantsTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_GL(); }
};

TEST_F(GlShaderVariantsTest, EveryLightingModelCompiles) {
    const char* const models[] = {"LIGHTING_UNLIT", "LIGHTING_VERTEXLIT", "LIGHTING_LAMBERT",
                                  "LIGHTING_BLINNPHONG", "LIGHTING_ORENNAYAR"};
    GlShaderVariants variants;
    engine::LogCapture capture;
    for (const char* model : models) {
        // Five lighting models with three extras each make fifteen programs. Each extra is tried
        // alone, so a failure points to one pair.
        for (const char* extra : {"USE_COLOR", "USE_VC", "USE_TEXTURE"}) {
            SCOPED_TRACE(std::string(model) + " + " + extra);
            std::set<std::string, std::less<>> keywords{model, extra};
            EXPECT_NE(variants.Get(GlShaderVariants::KeyOf(keywords)), nullptr);
        }
    }
    // A program may compile and still log something, which also fails here. The streamed part is
    // evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
}

// Keys and defines are computed from the keywords alone, so this runs without a context, in a
// suite of its own that has no SetUp to skip it.
TEST(GlShaderVariantKeys, BareMaterialsAreLambertTintedAndOrenNayarHasItsOwnProgram) {
    using Set = std::set<std::string, std::less<>>;
    EXPECT_EQ(GlShaderVariants::Defines(GlShaderVariants::KeyOf(Set{})), "LIGHTING_LAMBERT USE_COLOR");
    EXPECT_NE(GlShaderVariants::KeyOf(Set{"LIGHTING_ORENNAYAR", "USE_VC"}),
              GlShaderVariants::KeyOf(Set{"LIGHTING_LAMBERT", "USE_VC"}));
    // Blending is not a shader matter: _ALPHABLEND_ON leaves no define behind, while the alpha
    // test does. No USE_COLOR is added, as the set is not bare.
    EXPECT_EQ(GlShaderVariants::Defines(GlShaderVariants::KeyOf(Set{"LIGHTING_BLINNPHONG", "USE_BUMPMAP", "USE_SKYBOX",
                                                                    "_ALPHATEST_ON", "_ALPHABLEND_ON"})),
              "LIGHTING_BLINNPHONG USE_BUMPMAP USE_SKYBOX _ALPHATEST_ON");
    // The unknown keyword is dropped and the missing lighting model becomes Lambert. The tint is
    // not added, because a texture was asked for.
    EXPECT_EQ(GlShaderVariants::Defines(GlShaderVariants::KeyOf(Set{"USE_TEXTURE", "SOMETHING_ELSE"})),
              "LIGHTING_LAMBERT USE_TEXTURE");
}

TEST_F(GlShaderVariantsTest, SourcesAlsoCompileAsGlslEs) {
    // Asks the current context, so it has to come after SetUp has made sure there is one.
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) GTEST_SKIP() << "no GLSL ES 3.00 in this context";
    GlShaderVariants variants{GlShaderSources::mobileVersion};
    engine::LogCapture capture;
    using Set = std::set<std::string, std::less<>>;
    for (const Set& keywords : {Set{"LIGHTING_BLINNPHONG", "USE_COLOR", "USE_VC", "USE_TEXTURE"},
                                Set{"LIGHTING_ORENNAYAR", "USE_TEXTURE", "USE_BUMPMAP", "USE_REFLECTIONS"},
                                Set{"LIGHTING_LAMBERT", "USE_SKYBOX", "_ALPHATEST_ON", "_ALPHAPREMULTIPLY_ON"}}) {
        EXPECT_NE(variants.Get(GlShaderVariants::KeyOf(keywords)), nullptr);
        // The instanced form is another program under its own key, so both forms of each set are
        // compiled.
        EXPECT_NE(variants.Get(GlShaderVariants::KeyOf(keywords) | GlShaderVariants::instancedBit), nullptr);
    }
    // The quad batch and the edge pass build programs of their own, outside the variants, and must
    // accept the same version.
    GlQuadBatch batch;
    EXPECT_TRUE(batch.Init(GlShaderSources::mobileVersion));
    GlEdgeSmoothing smoothing;
    EXPECT_TRUE(smoothing.Init(GlShaderSources::mobileVersion));
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
}

TEST(GlBlendState, MaterialIntsPickFactorsAndUnsetMeansOpaque) {
    struct Case {
        const char* name;
        int source, destination;
        GLenum wantSource, wantDestination;
    };
    // The material's ints select GL factors: 5 and 10 give the usual alpha blend. A number without
    // a factor, such as 42 or -1, falls back to one and zero, which writes the colour unblended.
    const Case cases[] = {
        {"alpha", 5, 10, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {"additive", 1, 1, GL_ONE, GL_ONE},
        {"multiply", 2, 0, GL_DST_COLOR, GL_ZERO},
        {"out of range", 42, -1, GL_ONE, GL_ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Material material;
        material.SetInt("_SrcBlend", c.source);
        material.SetInt("_DstBlend", c.destination);
        material.SetInt("_ZWrite", 0);
        GlBlendState state = GlBlendState::Of(material, GlBlendState::Opaque());
        EXPECT_EQ(state.source, c.wantSource);
        EXPECT_EQ(state.destination, c.wantDestination);
        EXPECT_FALSE(state.depthWrite);
    }
    // With none of the three ints set, the state stays opaque and writes depth.
    GlBlendState bare = GlBlendState::Of(engine::Material(), GlBlendState::Opaque());
    EXPECT_FALSE(bare.blends());
    EXPECT_TRUE(bare.depthWrite);
}

// One surface facing the camera, filling the middle of the frame, drawn with the material under test.
class GlFeaturePixelTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_GL(); }

    // Everything is built anew for each call, so no cached mesh, texture or program state passes
    // from one material to the next. Textures set on the material must outlive the call. A sky
    // material, if given, goes on the camera's entity; x moves the sample along the middle row.
    Pixel Draw(std::shared_ptr<engine::Material> material, std::shared_ptr<engine::Material> sky = nullptr,
               int x = frameWidth / 2) {
        engine::World world;
        world.screen() = {frameWidth, frameHeight};
        GlRenderer renderer;
        EXPECT_TRUE(renderer.Init());
        auto& eye = world.CreateEntity("camera");
        eye.transform().SetPosition({0.0f, 0.0f, -5.0f});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.isMain = true;
        camera.backgroundColor = {25.0f / 255.0f, 153.0f / 255.0f, 51.0f / 255.0f, 1.0f};
        if (sky) eye.AddComponent<engine::MeshRenderer>().SetSharedMaterial(sky);
        auto& surface = world.CreateEntity("surface");
        auto& drawn = surface.AddComponent<engine::MeshRenderer>();
        drawn.mesh = engine::MeshBuilder::Quad(3.0f, 3.0f);
        drawn.SetSharedMaterial(std::move(material));
        world.Step(1.0 / 60.0);
        renderer.Render(world, frameWidth, frameHeight);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer.ReadPixels(rgba, w, h));
        // Row 192 counted from the top. No flip is needed, since the surface covers the middle
        // rows.
        const size_t i = (static_cast<size_t>(frameHeight / 2) * frameWidth + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    // The default colour has some of every channel and a red well below full, which leaves room
    // for a highlight to show as brighter.
    static std::shared_ptr<engine::Material> Surface(std::initializer_list<const char*> keywords,
                                                     const engine::Color& color = {0.8f, 0.2f, 0.2f, 1.0f}) {
        auto material = std::make_shared<engine::Material>("surface");
        material->SetColor(color);
        for (const char* keyword : keywords) material->EnableKeyword(keyword);
        return material;
    }

    // An RGBA texture in two vertical halves. For a width of 8, columns 0 to 3 take the left
    // colour and 4 to 7 the right; pass the same colour twice for a uniform one.
    static engine::Texture Solid(int width, int height, std::array<std::uint8_t, 4> left,
                                 std::array<std::uint8_t, 4> right) {
        engine::Texture texture{"solid", width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::copy_n((x < width / 2 ? left : right).begin(), 4,
                            texture.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
        return texture;
    }
};

TEST_F(GlFeaturePixelTest, LightingModelsDifferFromLambertWhereTheyShould) {
    const Pixel lambert = Draw(Surface({"LIGHTING_LAMBERT", "USE_COLOR"}));
    struct Case {
        const char* model;
        int least, most; // red channel relative to Lambert's
    };
    const Case cases[] = {
        {"LIGHTING_UNLIT", 25, 255},        // the colour itself, brighter than any shading of it
        {"LIGHTING_VERTEXLIT", -3, 3},      // a flat face: per-vertex and per-pixel Lambert agree
        {"LIGHTING_BLINNPHONG", 15, 255},   // a highlight on top
        {"LIGHTING_ORENNAYAR", -255, -15},  // rough: dimmer where light comes in at an angle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto material = Surface({c.model, "USE_COLOR"});
        // Set for every model alike, so the lighting keyword is the only thing that differs
        // between the cases.
        material->SetFloat("_Shininess", 2.0f);
        material->SetColor("_SpecColor", {1.0f, 1.0f, 1.0f, 1.0f});
        material->SetFloat("_Roughness", 1.0f);
        const int difference = Draw(material).r - lambert.r;
        EXPECT_GE(difference, c.least);
        EXPECT_LE(difference, c.most);
    }
}

TEST_F(GlFeaturePixelTest, NormalMapBendsTheLightAndAFlatMapChangesNothing) {
    // Tangent-space normals: flat (0, 0, 1), and one tipped up towards +v, where the light comes from.
    const engine::Texture flat = Solid(4, 4, {128, 128, 255, 255}, {128, 128, 255, 255});
    // A byte b stands for b / 255 * 2 - 1: 128 is about 0 and 218 about 0.71, so this normal is
    // (0, 0.71, 0.71), tipped by 45 degrees.
    const engine::Texture tipped = Solid(4, 4, {128, 218, 218, 255}, {128, 218, 218, 255});
    const Pixel plain = Draw(Surface({"LIGHTING_LAMBERT", "USE_COLOR"}));
    auto flatMapped = Surface({"LIGHTING_LAMBERT", "USE_COLOR", "USE_BUMPMAP"});
    // The material is given the texture's address, so the textures are locals that outlive both
    // draws.
    flatMapped->SetTexture("_BumpMap", &flat);
    auto tippedMapped = Surface({"LIGHTING_LAMBERT", "USE_COLOR", "USE_BUMPMAP"});
    tippedMapped->SetTexture("_BumpMap", &tipped);
    EXPECT_NEAR(Draw(flatMapped).r, plain.r, 3);
    EXPECT_GT(Draw(tippedMapped).r, plain.r + 20) << "the tipped normals face the light more";
}

TEST_F(GlFeaturePixelTest, ReflectionsMirrorTheCubeMapOrTheSky) {
    // Six square faces of 2 by 2 stacked in one column, hence 2 wide and 12 high.
    engine::Texture cube{"cube", 2, 12, {}};
    cube.cube = true;
    // All 24 texels are alike, so the result does not depend on which face the reflection hits.
    for (int i = 0; i < 2 * 12; ++i) cube.pixels.insert(cube.pixels.end(), {20, 40, 230, 255});
    // A black surface adds no light of its own, so at full reflectivity the pixel is the reflected
    // colour.
    auto cubeMirror = Surface({"LIGHTING_LAMBERT", "USE_COLOR", "USE_REFLECTIONS"}, {0.0f, 0.0f, 0.0f, 1.0f});
    cubeMirror->SetTexture("_Cube", &cube);
    cubeMirror->SetFloat("_Reflectivity", 1.0f);
    const Pixel fromCube = Draw(cubeMirror);
    EXPECT_NEAR(fromCube.r, 20, 4);
    EXPECT_NEAR(fromCube.b, 230, 4);

    auto sky = std::make_shared<engine::Material>("sky", "CustomMobile/Gradient");
    // Both ends of the gradient are the same magenta, so the direction of the reflection does not
    // matter here either.
    sky->SetColor("_ColorTop", {1.0f, 0.0f, 1.0f, 1.0f});
    sky->SetColor("_ColorBot", {1.0f, 0.0f, 1.0f, 1.0f});
    auto skyMirror = Surface({"LIGHTING_LAMBERT", "USE_COLOR", "USE_SKYBOX"}, {0.0f, 0.0f, 0.0f, 1.0f});
    skyMirror->SetFloat("_Reflectivity", 1.0f);
    const Pixel fromSky = Draw(skyMirror, sky);
    EXPECT_GT(fromSky.r, 245);
    EXPECT_LT(fromSky.g, 10);
    EXPECT_GT(fromSky.b, 245);

    auto dull = Surface({"LIGHTING_LAMBERT", "USE_COLOR"}, {0.0f, 0.0f, 0.0f, 1.0f});
    // The control: same black surface and same sky, so the magenta above must come from the
    // reflection keyword.
    const Pixel unreflected = Draw(dull, sky);
    EXPECT_LT(unreflected.r, 60) << "without the keyword the black surface stays dark";
}

TEST_F(GlFeaturePixelTest, CutOutDiscardsBelowTheCutoff) {
    // Both halves are white and differ only in alpha, so whatever vanishes does so by the cutoff
    // and not by its colour.
    const engine::Texture half = Solid(8, 8, {255, 255, 255, 0}, {255, 255, 255, 255});
    auto material = Surface({"LIGHTING_UNLIT", "USE_COLOR", "USE_TEXTURE", "_ALPHATEST_ON"}, {1.0f, 0.0f, 0.0f, 1.0f});
    material->SetTexture("_MainTex", &half);
    // The quad spans 3 of 10 units at 5 away with a 60 degree view: its left and right halves.
    const Pixel cut = Draw(material, nullptr, frameWidth / 2 - 20);
    const Pixel kept = Draw(material, nullptr, frameWidth / 2 + 20);
    // Exact, because a discarded fragment leaves the background as it was; blending or tinting
    // would shift the value. On the kept side, white times the red tint is pure red.
    EXPECT_EQ(cut.g, 153) << "the background shows through the cut-out half";
    EXPECT_EQ(kept.r, 255);
    EXPECT_EQ(kept.g, 0);
}

TEST_F(GlFeaturePixelTest, PremultipliedBlendAddsTheColourScaledByItsAlphaOnce) {
    auto material = Surface({"LIGHTING_UNLIT", "USE_COLOR", "_ALPHAPREMULTIPLY_ON"}, {1.0f, 0.0f, 0.0f, 0.5f});
    // One and one minus source alpha, as the blend state test maps them: the source is added as it
    // is, so the shader has to have scaled it by its alpha already.
    material->SetInt("_SrcBlend", 1);
    material->SetInt("_DstBlend", 10);
    material->SetInt("_ZWrite", 0);
    material->renderQueue = 3000;
    const Pixel blended = Draw(material);
    // Red is 0.5 * 255 + 0.5 * 25 = 140. Green has no source part and keeps half of 153, about 76.
    // Scaling by alpha twice would bring red down to about 76.
    EXPECT_NEAR(blended.r, 128 + 12, 3) << "half the red plus half the background's 25";
    EXPECT_NEAR(blended.g, 76, 3);
    // Same blend without the scaling in the shader: 255 + 12 runs over and is clamped to 255.
    auto straight = Surface({"LIGHTING_UNLIT", "USE_COLOR"}, {1.0f, 0.0f, 0.0f, 0.5f});
    straight->SetInt("_SrcBlend", 1);
    straight->SetInt("_DstBlend", 10);
    EXPECT_GT(Draw(straight).r, 250) << "without the keyword the colour is added whole";
}

} // namespace
} // namespace platform
