/*
 * Checks the drawing quality from the settings store to the renderer. The stored-case tests write
 * a quality and a step before the scene's first frame and read back the step, smoothing, scene
 * scale, timing flag and materials. The other tests feed in drawing times as device events, each
 * tagged with the step it was drawn at, and watch the manager move, store and log its steps. Step
 * 0 is the best and step 4 the cheapest.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "engine/input/DeviceEvents.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "game/presentation/QualityManager.h"

#include <optional>
#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

// A material that draws differently at high and low budgets: whether it has its high one now.
std::optional<bool> HighBudgetApplied(engine::World& world) {
    // The first material whose low and high limits differ decides for the whole scene; where they
    // are equal the current limit would tell nothing.
    std::vector<engine::Renderer*> renderers;
    world.FindObjectsOfType(renderers, true);
    for (engine::Renderer* renderer : renderers)
        for (const auto& material : renderer->materials)
            if (material && material->HasProperty("_LodLimitLow") &&
                material->GetFloat("_LodLimitLow") != material->GetFloat("_LodLimitHigh"))
                return material->GetFloat("_LodLimit") == material->GetFloat("_LodLimitHigh");
    // An empty result equals neither true nor false, so the comparisons in the tests fail if the
    // scene has no such material.
    return std::nullopt;
}

struct StoredCase {
    const char* name;
    // When empty, the key is left unwritten, which is not the same as storing a default.
    std::optional<std::string> quality; // none: not stored
    std::optional<int> step;
    int expectedStep;
    bool smoothEdges;
    float sceneScale;
    bool highMaterials;
    bool timed;
};

// GoogleTest finds this by name and prints the case's name in its messages instead of raw bytes.
void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

// Steps outside 0 to 4 fall back to the top and are not clamped: 9 reads as 0, not 4. Fixed low
// also reports step 0, yet it has no smoothing and the low materials at full scale, so the step
// alone does not describe a fixed quality.
const StoredCase storedCases[] = {
    {"NothingStoredIsAutoFromTheTop", std::nullopt, std::nullopt, 0, true, 1.0f, true, true},
    {"AutoAtTheStoredStep", "auto", 3, 3, false, 0.5f, true, true},
    {"AutoAtTheCheapestStep", "auto", 4, 4, false, 0.5f, false, true},
    {"StepAboveTheCheapestReadsAsTheTop", "auto", 9, 0, true, 1.0f, true, true},
    {"NegativeStepReadsAsTheTop", std::nullopt, -1, 0, true, 1.0f, true, true},
    {"UnknownQualityReadsAsAuto", "ultra", 2, 2, false, 0.75f, true, true},
    {"FixedHighIgnoresTheStep", "high", 3, 0, true, 1.0f, true, false},
    {"FixedLowIsFullResolutionWithoutSmoothing", "low", 1, 0, false, 1.0f, false, false},
};

class StoredQualityTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredQualityTest, StartsWhereTheStoreSays) {
    const StoredCase& c = GetParam();
    engine::World world;
    // The callback fills the store during loading, before the first frame, so the manager finds
    // the values when it starts.
    content::LoadMainScene(world, [&](engine::World& w) {
        engine::SettingsStore& store = engine::SettingsStore::In(w);
        if (c.quality) store.SetString(QualityManager::qualityKey, *c.quality);
        if (c.step) store.SetInt(QualityManager::stepKey, *c.step);
    });
    world.Step(1.0 / 60.0);

    auto* manager = world.FindObjectOfType<QualityManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->step(), c.expectedStep);
    const engine::RenderQuality& quality = engine::RenderQuality::Of(world);
    EXPECT_EQ(quality.smoothEdges, c.smoothEdges);
    EXPECT_EQ(quality.sceneScale, c.sceneScale);
    EXPECT_EQ(quality.timed, c.timed) << "only automatic quality has the renderer time its frames";
    EXPECT_EQ(HighBudgetApplied(world), c.highMaterials);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredQualityTest, ::testing::ValuesIn(storedCases),
                         [](const auto& info) { return std::string(info.param.name); });

class QualityManagerTest : public MainSceneWorld {
protected:
    QualityManagerTest() { manager = world.FindObjectOfType<QualityManager>(); }

    // Frames whose drawing took `ms`, as the renderer reports them, tagged with `step` (the current
    // one unless given).
    void DrawFor(double seconds, float ms, std::optional<int> step = std::nullopt) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number loses
        // none: 1.5 s gives 90 frames and 2.2 s gives 132.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            engine::DeviceEvents::Apply(world,
                                        engine::DeviceEvents::Drawn(ms, step.value_or(manager->step())));
            Step();
        }
    }
    // The fallback of -1 is no valid step, so it shows that nothing was stored.
    int StoredStep() { return engine::SettingsStore::In(world).GetInt(QualityManager::stepKey, -1); }

    QualityManager* manager = nullptr;
};

TEST_F(QualityManagerTest, StepsDownThroughEveryStepLoggingEachMoveAndBackUpWhenThereIsRoom) {
    engine::LogCapture log;
    Step();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(StoredStep(), -1) << "nothing stored before the first move";

    // 90 frames are enough to fill the window of 60 that the decision is based on.
    DrawFor(1.5, 14.0f);
    EXPECT_EQ(manager->step(), 1);
    EXPECT_EQ(StoredStep(), 1);
    EXPECT_TRUE(
        log.Contains("Drawing quality down to step 1 (edges not smoothed): the last 60 frames drew in "
                     "14.0 ms at the 90th percentile, above 9 ms"));
    EXPECT_FALSE(engine::RenderQuality::Of(world).smoothEdges);

    // Slow frames still coming in from the step before say nothing about this one.
    DrawFor(4.0, 30.0f, 0);
    EXPECT_EQ(manager->step(), 1);

    // Indexed by step; the loop starts at 2, as step 1 was checked above.
    const float expectedScale[] = {1.0f, 1.0f, 0.75f, 0.5f, 0.5f};
    for (int step = 2; step <= 4; ++step) {
        DrawFor(2.2, 14.0f); // a move comes at most every 2 s
        EXPECT_EQ(manager->step(), step);
        EXPECT_EQ(engine::RenderQuality::Of(world).sceneScale, expectedScale[step]);
        EXPECT_EQ(engine::RenderQuality::Of(world).step, step) << "the renderer's tag";
    }
    EXPECT_EQ(HighBudgetApplied(world), false) << "the cheapest step draws the low materials";
    // Long enough for two more moves at one every 2 s, so staying at 4 is a real limit and not
    // just the waiting time.
    DrawFor(5.0, 14.0f);
    EXPECT_EQ(manager->step(), 4) << "nothing below the cheapest";
    EXPECT_EQ(manager->changes(), 4);

    // The window first has to fill with fast frames, then the room has to last 5 s, so 7 s is
    // enough for one move up but not for a second.
    DrawFor(7.0, 3.0f);
    EXPECT_EQ(manager->step(), 3);
    EXPECT_TRUE(
        log.Contains("Drawing quality up to step 3 (scene at 1/2 resolution): the last 60 frames drew in "
                     "3.0 ms at the 90th percentile, below 5 ms for 5 s"));
    EXPECT_EQ(HighBudgetApplied(world), true) << "back to the high materials";
    EXPECT_EQ(StoredStep(), 3);
    // Each matching line adds one: four moves down and one up.
    int moveLines = 0;
    for (const auto& line : log.Lines()) moveLines += line.text.starts_with("Drawing quality ");
    EXPECT_EQ(moveLines, 5) << "one line per move";
}

TEST_F(QualityManagerTest, WithoutDrawingTimesNothingMoves) {
    StepSeconds(20.0); // headless: no renderer reports anything
    EXPECT_EQ(manager->step(), 0);
    EXPECT_EQ(manager->changes(), 0);
    // Asks for the key itself, since a stored step 0 would look the same as the default.
    EXPECT_FALSE(engine::SettingsStore::In(world).HasKey(QualityManager::stepKey));
}

} // namespace
} // namespace Tarvik::testing
