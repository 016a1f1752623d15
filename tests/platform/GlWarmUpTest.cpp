/*
 * Plays the game's main scene through its boards, material sets and a choice of levels, drawing
 * after each step, and checks that no shader variant is compiled outside a load. The check rests
 * on two counters in the renderer's stats, whose difference is read after each change. Since the
 * counters run on, one late compile also fails the checks that follow it until a load takes it in.
 */
#include "tests/game/meta/MetaWorld.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/presentation/ShaderLodSetup.h"
#include "platform/gl/GlOffscreenContext.h"
#include "platform/gl/GlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr int frameWidth = 216;
constexpr int frameHeight = 384;

// Opens a context once and remembers the outcome; a context that is already current is used as it
// is.
const std::string& ContextFailure() {
    static GlOffscreenContext context;
    static const std::string failure = [] {
        if (SDL_GL_GetCurrentContext()) return std::string();
        engine::LogCapture quiet;
        return context.Open(frameWidth, frameHeight);
    }();
    return failure;
}

// The game's main scene drawn as it plays: what a load prepares is all that play draws with.
class GlWarmUpTest : public Tarvik::testing::MetaWorld {
protected:
    void SetUp() override {
        if (const std::string& why = ContextFailure(); !why.empty()) GTEST_SKIP() << why;
        world.screen() = {frameWidth, frameHeight};
        ASSERT_TRUE(renderer.Init());
        world.services().Set<engine::Font>(&renderer.font());
    }
    // The world belongs to the base class and outlives the renderer, so it must let go of the
    // renderer's font here.
    void TearDown() override { world.services().Set<engine::Font>(nullptr); }

    void StepAndDraw(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            renderer.Render(world, frameWidth, frameHeight);
        }
    }
    int CompiledInPlay() const {
        // With 40 variants in all and 40 at loads the result is 0; a 41st met while playing makes
        // it 1.
        return renderer.stats().shaderVariants - renderer.stats().shaderVariantsAtLoads;
    }

    GlRenderer renderer;
};

TEST_F(GlWarmUpTest, AfterALevelsLoadDrawingEveryBoardAndEveryLevelKindCompilesNothingNew) {
    StepAndDraw(120);
    // Without this, a renderer that compiled nothing would pass with 0 - 0 = 0.
    ASSERT_GT(renderer.stats().shaderVariantsAtLoads, 0);
    EXPECT_EQ(CompiledInPlay(), 0);

    for (int board = 0; board < Tarvik::BoardManager::boardCount; ++board) {
        boards->ShowBoard(static_cast<Tarvik::BoardManager::Board>(board));
        StepAndDraw(20);
        EXPECT_EQ(CompiledInPlay(), 0) << "board " << board;
    }
    // The other materials automatic quality may switch to in play, and back.
    for (const bool high : {false, true}) {
        Tarvik::ShaderLodSetup::ApplyToScene(high);
        StepAndDraw(5);
        EXPECT_EQ(CompiledInPlay(), 0) << (high ? "high" : "low") << " materials";
    }
    for (const int level : {1, 4, 5, 9, 10, 19, 40, 99}) {
        levels->LoadLevel(level);
        // Waits for both flags, for at most 600 frames, so a load that never ends fails the
        // assertion below instead of hanging.
        for (int i = 0; i < 600 && (levels->loadingLevel || !levels->isLevelLoaded); ++i) StepAndDraw(1);
        ASSERT_TRUE(levels->isLevelLoaded) << "level " << level;
        StepAndDraw(30);
        EXPECT_EQ(CompiledInPlay(), 0) << "level " << level;
        Tarvik::ShaderLodSetup::ApplyToScene(false);
        StepAndDraw(2);
        // Back to the high materials, which the loop before the levels also ended on, so each
        // level starts from the same set.
        Tarvik::ShaderLodSetup::ApplyToScene(true);
        StepAndDraw(2);
        EXPECT_EQ(CompiledInPlay(), 0) << "level " << level << ", the other materials";
    }
}

} // namespace
} // namespace platform
