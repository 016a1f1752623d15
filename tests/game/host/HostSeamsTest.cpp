/*
 * Plays the real main scene through taps, wins, crashes and restarts, then checks what reached the
 * scripted host and the recording analytics sink. StartRun taps from the main menu into a run, and
 * Crash ends that run. host.ClearRecords then drops the traffic of the start-up, so later counts
 * cover just the step under test. It empties the host's records and not analytics.lines, so
 * reports pile up over a whole test.
 */
#include "tests/game/host/HostSceneWorld.h"

#include "content/MainScene.h"
#include "engine/core/Entity.h"
#include "engine/device/DateSource.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/level/Platform.h"
#include "game/host/EventManager.h"
#include "game/host/SDK.h"
#include "game/ui/ContinueGameController.h"
#include "game/track/Szlaban.h"

#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;
using Lines = std::vector<std::string>;

class HostSeamsTest : public HostSceneWorld {};

TEST_F(HostSeamsTest, EveryTapOnPlayRefreshesBannerAndVideoEvenWhileTheBarrierIsRed) {
    FinishLoad();
    Szlaban& barrier = *world.FindObjectOfType<ScenePrefabsManager>()->levelPlatforms[0]->szlaban;
    barrier.EnableRed();
    // Puts the green time far beyond the frames stepped here, so the barrier stays red throughout.
    barrier.timeOfEnableGreen = 1e9f;
    boards->ShowBoard(Board::mainMenu);
    host.ClearRecords();
    world.input().ReportPointer(true, {540.0f, 960.0f});
    Step(3); // held: checked on every frame
    world.input().ReportPointer(false, {540.0f, 960.0f});
    Step();
    EXPECT_FALSE(game->gameIsRunning);
    // Three held frames give three sends and three queries; the fourth frame, with the pointer up,
    // adds none.
    EXPECT_EQ(host.CountSends(4), 3);
    EXPECT_EQ(host.CountQueries("getVideoFlag"), 3);
    for (const engine::HostSend& send : host.Sends()) EXPECT_EQ(send.msg, "0");
}

TEST_F(HostSeamsTest, MoreGamesAndTheAdButtonGoThroughTheHost) {
    Step();
    host.ClearRecords();
    game->MoreGame();
    EXPECT_EQ(host.Sends(), (std::vector<engine::HostSend>{{18, ""}}));

    engine::Entity& adButton = world.CreateEntity("GetCoinsAd");
    // The test's own entity takes the button's place, so its active state can be followed across
    // the two calls.
    game->getCoinsAdButton = &adButton;
    game->enableAdButton();
    EXPECT_FALSE(adButton.activeSelf());
    host.SetBool("getVideoFlag", true);
    game->enableAdButton();
    EXPECT_TRUE(adButton.activeSelf());
}

// The win's interstitial comes once the count-up has settled, never over it.
TEST_F(HostSeamsTest, AWinReportsLevelEndAndAsksForAnInterstitialOnceTheCountUpSettled) {
    host.SetBool("getIntersFlag", true);
    StartRun();
    host.ClearRecords();
    game->GameWin();
    // Longer than the 0.8 s that SDK::Inters waits, so an ask made at the win itself would already
    // be counted.
    StepSeconds(1.5);
    EXPECT_EQ(host.CountSends(3), 0) << "the count-up is still running";
    StepSeconds(8.0);
    EXPECT_EQ(host.CountSends(3), 1);
    EXPECT_EQ(analytics.lines, (Lines{R"({"event":"level_start","params":{"level_number":1}})",
                                      R"({"event":"level_end","params":{"level_number":1,"result":"win"}})"}));
}

TEST_F(HostSeamsTest, LevelStartIsReportedOncePerRunAContinueIsTheSameRun) {
    // The fixture has already loaded the scene with no saved level, so the new value takes a
    // reload to become the running level. Saved levels count from 0: 4 is reported as 5.
    engine::SettingsStore::In(world).SetInt(LevelManager::levelKey, 4);
    // The daily bonus and the rate-me popup would hold the main menu from this level on.
    content::SkipStartUpPopups(world);
    levels->ReloadLevel();
    StartRun();
    EXPECT_EQ(analytics.lines, (Lines{R"({"event":"level_start","params":{"level_number":5}})"}));

    Crash();
    game->ContinueLevelAfterGameOver();
    EXPECT_EQ(analytics.lines.size(), 1u) << "continued on the first platform: the same run";

    Crash();
    // Stands in for a crash on a later platform. The field is static, so it is put back to 0 below
    // rather than left to outlive this test.
    LevelManager::currentLevelChunkID = 2;
    game->ContinueLevelAfterGameOver();
    LevelManager::currentLevelChunkID = 0;
    EXPECT_EQ(analytics.lines.size(), 1u) << "nor on a later platform";
}

TEST_F(HostSeamsTest, TheLastLevelReportsItsNumberWithoutOverflow) {
    // The reported number is the saved one plus one: 2147483647 gives 2147483648, which no longer
    // fits a 32-bit int.
    engine::SettingsStore::In(world).SetInt(LevelManager::levelKey, 2147483647);
    EventManager::Instance()->TrackEvent(EventManager::Event::level_start);
    EXPECT_EQ(analytics.lines, (Lines{R"({"event":"level_start","params":{"level_number":2147483648}})"}));
}

TEST_F(HostSeamsTest, ARestartAfterACrashReportsALoss) {
    StartRun();
    // TrackEvent is given just the event; the result comes from the state of the game, so the
    // crash has to come first.
    Crash();
    // What the continue popup's no-thanks button reports.
    EventManager::Instance()->TrackEvent(EventManager::Event::level_end);
    EXPECT_EQ(analytics.lines.back(), R"({"event":"level_end","params":{"level_number":1,"result":"loss"}})");
}

// An interstitial only at a break: never over the continue popup's offer, never while a rewarded
// video is asked for; the crash's one comes with the restart.
TEST_F(HostSeamsTest, InterstitialsWaitForABreakAndNeverCoverAVideo) {
    host.SetBool("getIntersFlag", true);
    host.SetBool("getVideoFlag", true);
    StartRun();
    host.ClearRecords();
    Crash();
    StepSeconds(3.0);
    EXPECT_EQ(host.CountSends(3), 0) << "the popup offers its video";

    SDK* sdk = SDK::instance;
    // Arms the 0.8 s timer in the same frame as the video is asked for, so its check falls due
    // while the video is still pending.
    sdk->Inters(); // a timer armed earlier, as a win's would be
    sdk->WatchVideo = SDK::rewardDoubleCoins;
    ASSERT_TRUE(sdk->ShowVideo());
    StepSeconds(1.0);
    EXPECT_EQ(host.CountSends(3), 0) << "the video asked for comes first";
    // Any result ends the ask, even "0", which pays nothing; from here an interstitial may come
    // again.
    sdk->RewardVideo("0");
    EXPECT_FALSE(sdk->VideoAsked());

    ContinueGameController::Instance()->Button_Restart();
    StepSeconds(1.0);
    EXPECT_EQ(host.CountSends(3), 1) << "the restart is the break";
}

TEST_F(HostSeamsTest, WithoutASinkReportsAreDropped) {
    // Takes the sink out after the scene woke; the empty lines below show that reports look it up
    // anew and don't keep the old pointer.
    world.services().Set<engine::AnalyticsSink>(nullptr);
    engine::LogCapture log;
    StartRun();
    game->GameWin();
    EXPECT_TRUE(analytics.lines.empty());
    EXPECT_EQ(log.CountErrors(), 0);
}

} // namespace
} // namespace Tarvik::testing
