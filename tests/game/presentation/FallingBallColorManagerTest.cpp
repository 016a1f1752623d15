/*
 * Checks how the saved level picks a colour theme and where its colours go: the sky material, the
 * fog, the camera background and the dimmer over the scene. The first tests run the colour manager
 * alone with three plain themes, so the expected values can be worked out by hand. The later ones
 * use the main scene, where game events switch the camera and fog from menu to gameplay colours
 * and fade the dimmer.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/presentation/FallingBallColorManager.h"
#include "game/presentation/GradientMaskController.h"

#include <memory>

namespace Tarvik::testing {
namespace {

using Theme = FallingBallColorManager::ColorSettings;

engine::Color Grey(float v) {
    return {v, v, v, 1.0f};
}

// A colour manager alone in a world with a saved level: no level manager, so its lookup logs.
struct LoneColorManager {
    // The order matters: the settings store and its level exist before the component, and the
    // themes and material are set before the first frame, after which the sky is expected to be
    // painted. The log capture is open only around that frame, so the expected error is caught
    // here and tests start with a quiet log.
    explicit LoneColorManager(int savedLevel) {
        world.services().Own<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
        engine::SettingsStore::In(world).SetInt(LevelManager::levelKey, savedLevel);
        colors = &world.CreateEntity("colors").AddComponent<FallingBallColorManager>();
        colors->colors = {{Grey(1.0f), Grey(0.0f)}, {{1, 0, 0, 1}, {0, 0, 1, 1}}, {{0, 1, 0, 1}, Grey(0.5f)}};
        colors->bgGradientMaterial = std::make_shared<engine::Material>("sky");
        engine::LogCapture log;
        world.Step(1.0 / 60.0);
        EXPECT_TRUE(log.ContainsError("[Kelvo] LevelManager not found!"));
    }
    engine::World world;
    FallingBallColorManager* colors = nullptr;
};

TEST(FallingBallColorManager, LevelsTakeThemesInTurnAndPaintTheSky) {
    struct Case {
        int level;
        size_t theme;
    };
    // With three themes the level wraps by remainder: 4 gives theme 1 and 9 gives theme 0.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{4, 1}, Case{9, 0}}) {
        SCOPED_TRACE(c.level);
        LoneColorManager scene(c.level);
        const Theme& want = scene.colors->colors[c.theme];
        EXPECT_EQ(scene.colors->CurrentColorSettings().gradientUp, want.gradientUp);
        EXPECT_EQ(scene.colors->bgGradientMaterial->GetColor("_ColorTop"), want.gradientUp);
        EXPECT_EQ(scene.colors->bgGradientMaterial->GetColor("_ColorBot"), want.gradientDown);
        EXPECT_EQ(scene.colors->bgGradientMaterial->color(), want.gradientDown);
    }
}

TEST(FallingBallColorManager, FogBlendsFromTheBottomTowardsTheTop) {
    LoneColorManager scene(0); // theme 0 runs from black at the bottom to white at the top
    // From black to white each channel equals the blend factor itself, so the menu fog lies 0.58
    // of the way up and the gameplay fog 0.87.
    const engine::Color menu = scene.colors->FogColorMainMenu(), play = scene.colors->FogColorGameplay();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(menu[i], 0.58f, 1e-6f);
        EXPECT_NEAR(play[i], 0.87f, 1e-6f);
    }
    EXPECT_FLOAT_EQ(menu.a, 1.0f);
}

TEST(FallingBallColorManager, ARepaintRaisesTheChangeOnlyWhenTheLevelChanged) {
    LoneColorManager scene(1);
    int changes = 0;
    scene.colors->OnColorChange.Join([&] { ++changes; });
    engine::LogCapture capture;
    // Spoils the top colour first, so that the repaint shows even though no change is raised.
    scene.colors->bgGradientMaterial->SetColor("_ColorTop", Grey(0.25f));
    scene.colors->UpdateColors();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(scene.colors->bgGradientMaterial->GetColor("_ColorTop"), scene.colors->colors[1].gradientUp)
        << "the colours are applied again all the same";

    // The scene began with id 1, so 2 counts as a change: one event and one log line.
    scene.colors->currentColorSettingsID = 2;
    scene.colors->UpdateColors();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(capture.Contains("change11111111111"));
}

class ThemedMainScene : public MainSceneWorld {
protected:
    explicit ThemedMainScene(int level = 0) : MainSceneWorld(level) {
        colors = FallingBallColorManager::Instance();
        dimmer = world.FindObjectOfType<GradientMaskController>(true);
    }
    float DimmerAlpha() const { return dimmer->mat->GetColor("_ColorTop").a; }
    // A dimmer without a renderer counts as not drawn.
    bool DimmerDrawn() const { return dimmer->rend.Get() && dimmer->rend.Get()->enabled(); }

    FallingBallColorManager* colors = nullptr;
    GradientMaskController* dimmer = nullptr;
};

TEST_F(ThemedMainScene, TheDimmerFadesInAtStartOutAtTheFirstLoadAndNeverAgain) {
    ASSERT_NE(dimmer, nullptr);
    Step();
    EXPECT_TRUE(DimmerDrawn()) << "the first repaint fades the dimmer in";
    EXPECT_TRUE(dimmer->show);
    EXPECT_GT(DimmerAlpha(), 0.0f);
    // At 60 frames a second one frame is a thirtieth of the fade, about 0.03 of full strength, so
    // 0.1 leaves room but would still catch a jump.
    EXPECT_LT(DimmerAlpha(), 0.1f) << "a fade takes half a second";
    FinishLoad();
    // Twice the length of the fade, so it has surely ended.
    StepSeconds(1.0);
    EXPECT_FALSE(dimmer->show);
    EXPECT_FALSE(DimmerDrawn());
    EXPECT_FLOAT_EQ(DimmerAlpha(), 0.0f);

    // Raises both things that might show the dimmer again, then waits longer than a fade before
    // looking.
    game->OnGameRestart.Raise();
    colors->currentColorSettingsID = 5;
    colors->UpdateColors();
    StepSeconds(1.0);
    EXPECT_FALSE(DimmerDrawn()) << "neither a restart nor a new theme brings it back";
    EXPECT_FLOAT_EQ(DimmerAlpha(), 0.0f);
}

class ThirdLevelScene : public ThemedMainScene {
protected:
    ThirdLevelScene() : ThemedMainScene(2) {}
};

TEST_F(ThirdLevelScene, TheCameraTakesTheThemesMenuThenGameplayColours) {
    FinishLoad();
    const auto* view = world.FindObjectOfType<engine::Camera>();
    ASSERT_NE(view, nullptr);
    // Takes the remainder by the scene's own theme count, so the test holds if themes are added or
    // removed.
    const Theme& theme = colors->colors[2 % colors->colors.size()];
    EXPECT_EQ(colors->CurrentColorSettings().gradientUp, theme.gradientUp);
    EXPECT_EQ(view->backgroundColor, colors->FogColorMainMenu());
    EXPECT_EQ(engine::RenderSettings::Of(world).fogColor, colors->FogColorMainMenu());
    // The colours are read right after the event with no frame between, so the switch has to
    // happen inside the handler.
    game->OnGameRun.Raise();
    EXPECT_EQ(view->backgroundColor, colors->FogColorGameplay());
    EXPECT_EQ(engine::RenderSettings::Of(world).fogColor, colors->FogColorGameplay());
    // Without this, two equal fog colours would let the checks above pass with no switch at all.
    EXPECT_NE(colors->FogColorGameplay(), colors->FogColorMainMenu());
}

} // namespace
} // namespace Tarvik::testing
