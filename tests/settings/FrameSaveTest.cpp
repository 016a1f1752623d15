/*
 * Steps a world to show that it saves its settings store at the end of a frame whose writes
 * changed a value, and leaves it alone after other frames. A component writes the level on every
 * update, so each frame has writes but few have changes.
 */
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

} // namespace
