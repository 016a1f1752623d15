/*
 * Renders worlds into a 216 by 384 window and compares the pixels read back at full and at half
 * scene scale, to show that a coarser scene changes neither its placement, the UI over it nor
 * where presses land. The tests go through Draw, which writes the scale into the world's
 * RenderQuality, renders, and returns the pixels as a Frame. Those settings stay in the world
 * after the call, so the last scale drawn is the one later input runs under. Both fixtures get a
 * GL context first, then initialise the renderer and lend its font to the world until TearDown.
 */
#include "tests/game/meta/MetaWorld.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "platform/gl/GlOffscreenContext.h"
#include "platform/gl/GlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {
namespace {

constexpr int frameWidth = 216;
constexpr int frameHeight = 384;

// One context for the whole binary: another GL suite's may be current already (of the same size).
const std::string& ContextFailure() {
    // Static, so the context outlives the tests. Open runs at most once, and its error text is
    // kept, so after a failure each later SetUp skips with the same reason. If a context is
    // already current, this one stays unopened and the empty string means success.
    static GlOffscreenContext context;
    static const std::string failure = [] {
        if (SDL_GL_GetCurrentContext()) return std::string();
        engine::LogCapture quiet;
        return context.Open(frameWidth, frameHeight);
    }();
    return failure;
}

struct Frame {
    std::vector<std::uint8_t> rgba;
    // x from the left, y from the bottom.
    const std::uint8_t* At(int x, int y) const {
        // Rows are stored top first, so y is flipped: At(0, 383) is byte 0 and At(0, 0) is byte
        // 383 * 216 * 4 = 330912. There is no bounds check; x must lie in 0..215 and y in 0..383.
        return &rgba[(static_cast<size_t>(frameHeight - 1 - y) * frameWidth + static_cast<size_t>(x)) * 4];
    }
    bool Same(const Frame& other, int x, int y) const {
        // Exact match of all four bytes, alpha included, with no tolerance.
        return std::equal(At(x, y), At(x, y) + 4, other.At(x, y));
    }
};

Frame Draw(GlRenderer& renderer, engine::World& world, float sceneScale) {
    engine::RenderQuality& quality = engine::RenderQuality::Of(world);
    // Edge smoothing is off in each drawing, so the scale is the only quality setting in which two
    // frames differ.
    quality.smoothEdges = false;
    quality.sceneScale = sceneScale;
    renderer.Render(world, frameWidth, frameHeight);
    Frame frame;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer.ReadPixels(frame.rgba, w, h));
    return frame;
}

class GlSceneScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string& why = ContextFailure(); !why.empty()) GTEST_SKIP() << why;
        world.screen() = {frameWidth, frameHeight};
        ASSERT_TRUE(renderer.Init());
        world.services().Set<engine::Font>(&renderer.font());
    }
    // The font is the renderer's, and the renderer is declared after the world and so destroyed
    // before it; clearing the service keeps the world from holding a dangling pointer. This also
    // runs when SetUp skipped.
    void TearDown() override { world.services().Set<engine::Font>(nullptr); }

    // A red box in the middle over a plain background; a blue bar along the bottom fifth and a white
    // title in the top fifth, both over nothing but background.
    void BuildScene() {
        auto& eye = world.CreateEntity("camera");
        eye.transform().SetPosition({0.0f, 0.0f, -5.0f});
        camera = &eye.AddComponent<engine::Camera>();
        camera->isMain = true;
        camera->backgroundColor = background;
        auto& box = world.CreateEntity("box");
        auto& boxRenderer = box.AddComponent<engine::MeshRenderer>();
        boxRenderer.mesh = engine::MeshBuilder::Box(engine::Vector3(1.5f));
        auto red = std::make_shared<engine::Material>("red");
        red->EnableKeyword("LIGHTING_LAMBERT");
        red->EnableKeyword("USE_COLOR");
        red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        boxRenderer.SetSharedMaterial(red);

        auto& canvas = world.CreateEntity("canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& bar = world.CreateEntity("bar", &canvas.transform());
        auto& barRect = bar.AddComponent<engine::RectTransform>();
        barRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.2f});
        barRect.SetSizeDelta({0.0f, 0.0f});
        bar.AddComponent<engine::Image>().color = {0.0f, 0.0f, 1.0f, 1.0f};
        auto& title = world.CreateEntity("title", &canvas.transform());
        auto& titleRect = title.AddComponent<engine::RectTransform>();
        titleRect.SetAnchors({0.0f, 0.8f}, {1.0f, 1.0f});
        titleRect.SetSizeDelta({0.0f, 0.0f});
        auto& text = title.AddComponent<engine::Text>();
        text.text = "关卡 1";
        text.fontSize = 150;
        text.color = {1.0f, 1.0f, 1.0f, 1.0f};
        world.Step(1.0 / 60.0);
    }

    // Columns and rows of the box's red, as [left, right] and [bottom, top].
    static std::array<int, 4> RedExtent(const Frame& frame) {
        // Starts inverted, so a frame without red returns {216, -1, 384, -1}; a right side of -1
        // therefore means that no box was found. The colour limits shut out the background (red
        // 25), the blue bar (red 0) and the white title (green 255).
        std::array<int, 4> extent{frameWidth, -1, frameHeight, -1};
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < frameWidth; ++x)
                if (const std::uint8_t* p = frame.At(x, y); p[0] > 100 && p[1] < 60 && p[2] < 60) {
                    extent[0] = std::min(extent[0], x), extent[1] = std::max(extent[1], x);
                    extent[2] = std::min(extent[2], y), extent[3] = std::max(extent[3], y);
                }
        return extent;
    }

    // Whole byte values, 25, 153 and 51, so the clear colour needs no rounding in an 8-bit frame.
    const engine::Color background{25.0f / 255.0f, 153.0f / 255.0f, 51.0f / 255.0f, 1.0f};
    engine::World world;
    GlRenderer renderer;
    engine::Camera* camera = nullptr;
};

TEST_F(GlSceneScaleTest, AHalfResolutionSceneFillsTheWindowUnderTheSameUiPixels) {
    BuildScene();
    const Frame full = Draw(renderer, world, 1.0f);
    // Something else in the window first: what the scaled scene does not cover would still show it.
    camera->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    Draw(renderer, world, 1.0f);
    camera->backgroundColor = background;
    // The world is not stepped after BuildScene, so this frame and the full one show the same
    // moment.
    const Frame half = Draw(renderer, world, 0.5f);

    int uiPixels = 0, uiDiffering = 0, leftOver = 0, sceneDiffering = 0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x) {
            // Integer division gives rows 0 to 75 for the bar and 307 to 383 for the title, 153
            // rows or 33048 pixels. Rows 76 to 306 count as scene.
            const bool underUi = y < frameHeight / 5 || y >= frameHeight * 4 / 5;
            const bool same = full.Same(half, x, y);
            if (underUi)
                ++uiPixels, uiDiffering += !same;
            else
                sceneDiffering += !same;
            const std::uint8_t* p = half.At(x, y);
            // Only the magenta of the frame in between passes this: the green background and the
            // bar lack red, the box lacks blue, and the title has too much green.
            leftOver += p[0] > 200 && p[1] < 50 && p[2] > 200;
        }
    EXPECT_EQ(uiDiffering, 0) << "of " << uiPixels << " pixels of the bar, the title and what they lie on";
    EXPECT_EQ(leftOver, 0) << "pixels the scaled-up scene did not cover";
    // Guards the other checks: if the scale were ignored, both frames would be equal and the rest
    // would pass without testing anything.
    EXPECT_GT(sceneDiffering, 0) << "the box's edges come out of a coarser picture";
    for (int x : {0, frameWidth - 1})
        for (int y : {frameHeight / 2, frameHeight * 3 / 4 - 1})
            EXPECT_TRUE(full.Same(half, x, y)) << "background at the window's edge " << x << "," << y;

    const std::array<int, 4> fullBox = RedExtent(full), halfBox = RedExtent(half);
    // Without red in the full frame both extents could hold the same start values and agree; this
    // stops the test first. The tolerance of 2 below is one half-resolution pixel, which spans two
    // window pixels.
    ASSERT_GE(fullBox[1], 0);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(halfBox[i], fullBox[i], 2)
            << "the box stays where it is, as large as it is (side " << i << ")";
}

TEST_F(GlSceneScaleTest, TimedFramesReportTheirDrawingTimeAndStep) {
    BuildScene();
    // The same object that Draw fetches. Draw overwrites only smoothEdges and sceneScale, so timed
    // and step keep the values set here.
    engine::RenderQuality& quality = engine::RenderQuality::Of(world);
    quality.timed = true;
    quality.step = 3;
    if (renderer.smoothing() == GlRenderer::Smoothing::edgePass) {
        // A software rasteriser: each frame is finished and timed as it is drawn.
        Draw(renderer, world, 0.5f);
        EXPECT_EQ(quality.Take().size(), 1u) << "the load's shaders were compiled before the frame was timed";
        Draw(renderer, world, 0.5f);
        // One again, not two: Take hands over the costs gathered so far and leaves none behind.
        EXPECT_EQ(quality.Take().size(), 1u);
    }
    // Where results arrive late, the count per frame is not fixed, so after these frames only a
    // non-empty list is required.
    for (int i = 0; i < 12; ++i) Draw(renderer, world, 0.5f);
    renderer.Render(world, frameWidth, frameHeight); // queries are read back a frame or more later
    const auto costs = quality.Take();
    ASSERT_FALSE(costs.empty());
    for (const auto& cost : costs) {
        EXPECT_EQ(cost.step, 3);
        EXPECT_GT(cost.drawMs, 0.0f);
        EXPECT_LT(cost.drawMs, 1000.0f);
    }
    quality.timed = false;
    for (int i = 0; i < 12; ++i) Draw(renderer, world, 0.5f);
    renderer.Render(world, frameWidth, frameHeight);
    // The Take above emptied the list, so an entry here would have been added after timing was
    // switched off.
    EXPECT_TRUE(quality.Take().empty()) << "untimed frames report nothing";
}

// The game's main scene drawn with the scene at half resolution: a button is drawn where it was at
// full resolution, a press there hits it, and a press on the road launches a car.
class GlScaledScenePressTest : public Tarvik::testing::MetaWorld {
protected:
    void SetUp() override {
        if (const std::string& why = ContextFailure(); !why.empty()) GTEST_SKIP() << why;
        world.screen() = {frameWidth, frameHeight};
        ASSERT_TRUE(renderer.Init());
        world.services().Set<engine::Font>(&renderer.font());
    }
    void TearDown() override { world.services().Set<engine::Font>(nullptr); }

    void StepAndDraw(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            // Drawing at half scale after each step keeps that scale set for whatever input
            // follows.
            Draw(renderer, world, 0.5f);
        }
    }
    static int CarsSent() {
        int sent = 0;
        // Adds up the used flags at this moment, not a running total, so a car whose flag is
        // cleared drops out again. The cannon must already exist.
        for (Tarvik::Car* car : Tarvik::CarsCannon::Instance()->carsBufor) sent += car->used;
        return sent;
    }

    GlRenderer renderer;
};

TEST_F(GlScaledScenePressTest, PressesLandWhereTheyDoAtFullResolution) {
    StepSeconds(2.0);
    ASSERT_TRUE(boards->CurrentBoardIs(Tarvik::BoardManager::Board::mainMenu));
    const engine::Button* shop = ButtonNamed("ShopButton");
    ASSERT_NE(shop, nullptr);
    const engine::Vector2 at = shop->entity().GetComponent<engine::RectTransform>()->ScreenRect().center();
    const Frame full = Draw(renderer, world, 1.0f);
    // No step lies between the two drawings, so the button cannot have moved. Half comes last on
    // purpose of order: its scale is still set when the taps below are made.
    const Frame half = Draw(renderer, world, 0.5f);
    EXPECT_TRUE(full.Same(half, static_cast<int>(at.x), static_cast<int>(at.y)))
        << "the button is drawn where it was";

    Tap("ShopButton");
    EXPECT_TRUE(boards->CurrentBoardIs(Tarvik::BoardManager::Board::shop));
    StepAndDraw(30);
    Tap("Back");
    EXPECT_TRUE(boards->CurrentBoardIs(Tarvik::BoardManager::Board::mainMenu));
    StepAndDraw(30);

    // Counted right before the press, and compared only two frames later, so that the difference
    // is the one car sent.
    const int before = CarsSent();
    Press(frameWidth * 0.5f, frameHeight * 0.5f);
    // The press at (108, 192) is held through one whole step before the release, and the release
    // gets a step of its own.
    StepAndDraw(1);
    Release();
    StepAndDraw(1);
    EXPECT_TRUE(game->gameIsRunning);
    EXPECT_EQ(CarsSent(), before + 1) << "the press in the middle started the run and sent the front car";
}

} // namespace
} // namespace platform
