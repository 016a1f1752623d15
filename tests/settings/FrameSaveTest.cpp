#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/settings/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes the level number on the frames it is told to, twice, as game code does.
class LevelWriter : public engine::Component {
public:
    int level = 0;
    void Update() override {
        engine::SettingsStore::Current().SetInt("currentLevelID", level);
        engine::SettingsStore::Current().SetInt("currentLevelID", level);
    }
};

TEST(FrameSaveTest, AFrameThatChangedTheStoreSavesItOnceAndOtherFramesNever) {
    engine::World world;
    // Own returns the base type. The cast is valid because the object made here is a
    // MemorySettingsStore, whose SaveCount the test needs.
    auto& store = static_cast<engine::MemorySettingsStore&>(
        world.services().Own<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>()));
    auto& writer = world.CreateEntity("writer").AddComponent<LevelWriter>();

    writer.level = 1;
    world.Step(1.0 / 60.0);
    EXPECT_EQ(store.SaveCount(), 1) << "two writes in one frame, one save at its end";
    world.Step(1.0 / 60.0);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(store.SaveCount(), 1) << "the same value again is not a change";

    writer.level = 2;
    world.Step(1.0 / 60.0);
    EXPECT_EQ(store.SaveCount(), 2);
    // The save at the end of the frame also cleared the mark.
    EXPECT_FALSE(store.Changed());
}

// Writes a value as it goes, as a run's last words do.
class FarewellWriter : public engine::Component {
public:
    void OnDestroy() override { engine::SettingsStore::Current().SetInt("farewell", 1); }
};

// The save comes after everything the frame does, its destroys and scene unloads included: a value
// written on the way out reaches the disk with that frame, not a frame later (or never, on a kill).
TEST(FrameSaveTest, WritesFromTheFramesDestroysAndUnloadsAreSavedWithIt) {
    for (const bool byUnload : {false, true}) {
        SCOPED_TRACE(byUnload ? "scene unload" : "destroy");
        engine::World world;
        auto& store = static_cast<engine::MemorySettingsStore&>(
            world.services().Own<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>()));
        engine::Entity* leaving = nullptr;
        world.scenes().Register("Level", [&](engine::World& w, engine::Scene&) {
            leaving = &w.CreateEntity("leaving");
            leaving->AddComponent<FarewellWriter>();
        });
        world.scenes().LoadSceneAsync("Level");
        world.Step(1.0 / 60.0);
        ASSERT_NE(leaving, nullptr);
        ASSERT_EQ(store.SaveCount(), 0);

        if (byUnload)
            world.scenes().UnloadSceneAsync("Level");
        else
            world.Destroy(leaving);
        world.Step(1.0 / 60.0);
        EXPECT_EQ(store.GetInt("farewell"), 1);
        EXPECT_EQ(store.SaveCount(), 1);
        EXPECT_FALSE(store.Changed()) << "nothing of the frame is left for the next one to save";
    }
}

} // namespace
