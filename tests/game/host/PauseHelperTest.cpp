/*
 * Sends focus and pause signals to a world and checks that the helper turns them into one event
 * per real change. The paused flag and the event are static, shared by all worlds, so the fixture
 * resets the flag and removes its listener around each test.
 */
#include "engine/core/World.h"
#include "game/host/ApplicationPauseHelper.h"
#include "game/host/LocalNotificationBinding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Utils::ApplicationPauseHelper;

class PauseHelperTest : public ::testing::Test {
protected:
    PauseHelperTest() {
        ApplicationPauseHelper::SetPaused(false);
        engine::Entity& entity = world.CreateEntity("ApplicationPauseHelper");
        entity.AddComponent<ApplicationPauseHelper>();
        binding = &entity.AddComponent<Bindings::LocalNotificationBinding>();
        listener = ApplicationPauseHelper::ApplicationPausedEvent.Join([this](bool paused) { raised.push_back(paused); });
        // The binding joins the event when it starts, which takes a frame.
        world.Step(1.0 / 60.0);
    }
    ~PauseHelperTest() override {
        // The listener captures this fixture, so leaving it on the static event would let a later
        // test call into a destroyed object.
        ApplicationPauseHelper::ApplicationPausedEvent.Leave(listener);
        ApplicationPauseHelper::SetPaused(false);
    }

    engine::World world;
    Bindings::LocalNotificationBinding* binding = nullptr;
    engine::ListenerId listener = 0;
    std::vector<bool> raised;
};

TEST_F(PauseHelperTest, TheSecondSignalOfAPairRaisesNothing) {
    // Losing focus already counts as a pause, so the pause signal that follows changes nothing;
    // the way back works alike.
    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    EXPECT_TRUE(ApplicationPauseHelper::IsApplicationPaused());
    world.SendApplicationPause(false);
    world.SendApplicationFocus(true);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ApplicationPauseHelper::IsApplicationPaused());
}

TEST_F(PauseHelperTest, AResumeWithoutAPauseOrAFocusGainedWhileFocusedRaisesNothing) {
    world.SendApplicationPause(false);
    world.SendApplicationFocus(true);
    EXPECT_TRUE(raised.empty());
}

TEST_F(PauseHelperTest, TheBindingListensFromItsStartUntilItIsDestroyed) {
    // One listener is the fixture's own, the other the binding's.
    EXPECT_EQ(ApplicationPauseHelper::ApplicationPausedEvent.Count(), 2);
    world.Destroy(binding);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(ApplicationPauseHelper::ApplicationPausedEvent.Count(), 1);
}

} // namespace
