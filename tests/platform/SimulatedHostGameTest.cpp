/*
 * Plays the main scene up to a game over, then asks the simulated host for a rewarded video and
 * checks whether the run continues. Build has to run first in each test, because it sets the host
 * and game pointers that the later checks read. Time moves only through the Step helpers, in
 * frames of 1/60 s, so the waits are counted in frames and not by the wall clock.
 */
#include "content/MainScene.h"
#include "engine/core/World.h"
#include "engine/host/HostDispatchSystem.h"
#include "engine/ui/UiInput.h"
#include "game/ui/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/host/SDK.h"
#include "platform/host/SimulatedHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

using Board = Tarvik::BoardManager::Board;

// The real main scene talking to the desktop's simulated host, headless, as `tarvik --headless` runs it.
class SimulatedHostGameTest : public ::testing::Test {
protected:
    void Build(SimulatedHost::Ads ads) {
        content::LoadMainScene(world, [this, ads](engine::World& w) {
            SimulatedHost::Options options;
            options.ads = ads;
            host = &SimulatedHost::Install(w, options);
            engine::UiInput::Install(w);
            engine::HostDispatchSystem::Install(w);
        });
        game = Tarvik::GameManager::Instance();
        auto* levels = Tarvik::LevelManager::Instance();
        // Loading spans several frames; the cap of 600 frames, 10 s of game time, keeps a load
        // that never finishes from hanging the test.
        for (int i = 0; i < 600 && (levels->loadingLevel || !levels->isLevelLoaded); ++i) Step();
        StepSeconds(2.0); // the launcher's start-up shows the main menu and opens input
        ASSERT_TRUE(Tarvik::BoardManager::Instance()->CurrentBoardIs(Board::mainMenu));
        // Press and release at the same point, in separate frames, make the tap that starts the
        // run from the main menu.
        world.input().ReportPointer(true, {540.0f, 960.0f});
        Step(2);
        world.input().ReportPointer(false, {540.0f, 960.0f});
        Step();
        ASSERT_TRUE(game->gameIsRunning);
        game->GameOver();
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60.0);
    }
    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 1.9 s gives 114 frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    void AskToContinue() {
        Tarvik::SDK::instance->WatchVideo = Tarvik::SDK::rewardContinue;
        Tarvik::SDK::instance->ShowVideo();
    }

    engine::World world;
    SimulatedHost* host = nullptr;
    Tarvik::GameManager* game = nullptr;
};

TEST_F(SimulatedHostGameTest, AVideoAskedForAfterACrashContinuesTheRunTwoSecondsLater) {
    Build(SimulatedHost::Ads::ready);
    AskToContinue();
    // 114 frames here and 12 below make 126, so the answer due after 120 frames falls between the
    // two checks.
    StepSeconds(1.9);
    EXPECT_TRUE(game->gameOver) << "the video is still playing";
    StepSeconds(0.2);
    EXPECT_TRUE(game->gameIsRunning);
    EXPECT_EQ(host->videosShown(), 1);
    EXPECT_EQ(Tarvik::SDK::instance->WatchVideo, Tarvik::SDK::rewardNone);
}

TEST_F(SimulatedHostGameTest, WithNoAdsReadyNoVideoIsOfferedOrShown) {
    Build(SimulatedHost::Ads::none);
    Tarvik::SDK::instance->IsVideo();
    EXPECT_FALSE(Tarvik::SDK::instance->hasVideo);
    AskToContinue();
    StepSeconds(3.0);
    EXPECT_TRUE(game->gameOver);
    EXPECT_EQ(host->videosShown(), 0);
}

} // namespace
} // namespace platform
