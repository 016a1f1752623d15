#include "tests/game/ui/RunScreensWorld.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

// One car of 8 is 12.5 % and becomes 12, three of 8 are 37.5 % and become 38. A total of 0 must
// give 0 rather than divide by it.
TEST(ContinueGameControllerPercentage, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        const char* name;
        int parked, total, percent;
    } cases[] = {
        {"12.5 goes down to 12", 1, 8, 12},
        {"37.5 goes up to 38", 3, 8, 38},
        {"exact", 7, 20, 35},
        {"all", 8, 8, 100},
        {"none parked", 0, 12, 0},
        {"a level without cars", 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContinueGameController::ParkedPercentage(c.parked, c.total), c.percent) << c.name;
}

class ContinueGameControllerTest : public RunScreensWorld {
protected:
    // The filled share of the ring: it starts at 1 and loses a tenth per second.
    float Ring() const { return popup->gameoverPopupTimer->fillAmount(); }

    void StepUntilUp(const GuiRectAnim* anim) {
        for (int i = 0; i < 120 && !IsUp(anim); ++i) Step();
        ASSERT_TRUE(IsUp(anim)) << anim->entity().name();
    }
};

TEST_F(ContinueGameControllerTest, TheOfferCountsDownTenSecondsOfRealTimeAndTheWayOutJoinsAfterThree) {
    FinishLoad();
    SetVideoReady(true);
    StartRun();
    levels->NextChunk();
    levels->NextChunk(); // lost on the third platform
    game->GameOver();
    world.clock().SetTimeScale(0.0f); // the countdown does not care
    Step();
    // The panels wait while the crash is seen behind the dimmer.
    ASSERT_GT(popup->crashBeat, 0.0f);
    EXPECT_FALSE(popup->continueButton->show);
    EXPECT_FALSE(popup->statsPanel->show);
    StepSeconds(popup->crashBeat);

    EXPECT_TRUE(popup->continueButton->show);
    EXPECT_TRUE(popup->timerCircle->show);
    EXPECT_FALSE(popup->statsPanel->show);
    EXPECT_FALSE(popup->noThanxButton->show);
    EXPECT_FALSE(popup->showCountDown) << "the one-shot flag is cleared by the showing";
    EXPECT_EQ(popup->levelTxt->text, "关卡1");
    std::vector<bool> lit;
    for (const auto& marker : popup->chunks) lit.push_back(marker->enabled());
    EXPECT_EQ(lit, (std::vector<bool>{true, true, false, false}));

    StepSeconds(2.9);
    EXPECT_NEAR(Ring(), 0.71f, 0.02f);
    EXPECT_FALSE(popup->noThanxButton->show);
    StepSeconds(0.2);
    EXPECT_TRUE(popup->noThanxButton->show) << "the ring has lost 30 %";
    EXPECT_TRUE(popup->continueButton->show);

    StepSeconds(6.8); // 9.9 s
    EXPECT_TRUE(popup->continueButton->show);
    EXPECT_GT(Ring(), 0.0f);
    StepSeconds(0.2);
    EXPECT_FALSE(popup->continueButton->show) << "time is up: the offer goes";
    EXPECT_FALSE(popup->timerCircle->show);
    EXPECT_TRUE(popup->statsPanel->show);
    EXPECT_TRUE(popup->noThanxButton->show);
    EXPECT_FALSE(popup->gameoverPopupTimer->enabled());
    EXPECT_TRUE(boards->CurrentBoardIs(Board::continueGamePopup)) << "running out does not restart by itself";
}

TEST_F(ContinueGameControllerTest, WithoutAVideoTheStatsShowAndTheWayOutComesAfterASecond) {
    FinishLoad();
    StartRun();
    const int queriesBefore = host->CountQueries("getVideoFlag");
    game->GameOver();
    StepSeconds(popup->crashBeat - 0.05); // a car still driving may pick up a coin meanwhile
    currency->currentMisses = 2;
    currency->currentCoins = 17;
    StepSeconds(0.1);

    EXPECT_FALSE(popup->continueButton->show);
    EXPECT_FALSE(popup->timerCircle->show);
    EXPECT_TRUE(popup->statsPanel->show);
    EXPECT_GT(host->CountQueries("getVideoFlag"), queriesBefore) << "the facade looks for a video again";
    // Only the cars in their places count: a crashed car was never progress.
    const int parked = cannon->GetCarsInPlace();
    EXPECT_EQ(popup->parkedCarsValue->text, std::to_string(parked));
    EXPECT_EQ(popup->missesValue->text, "2");
    EXPECT_EQ(popup->coinsValue->text, "17");
    const int total = Layout()->GetCarsAmountInAllPlatform();
    EXPECT_EQ(popup->parkedTxt->text,
              "完成" + std::to_string(ContinueGameController::ParkedPercentage(parked, total)) + "%");
    for (const auto& marker : popup->chunks) EXPECT_FALSE(marker->enabled()) << "lost on the first platform";

    StepSeconds(0.9);
    EXPECT_FALSE(popup->noThanxButton->show);
    StepSeconds(0.2);
    EXPECT_TRUE(popup->noThanxButton->show);
}

// The offer was made while a video was ready; by the press the host has none. Nothing will answer,
// so the player must not be left with a stopped ring and no way out.
TEST_F(ContinueGameControllerTest, ContinuePressedWithNoVideoReadyLeavesTheWayOn) {
    FinishLoad();
    SetVideoReady(true);
    StartRun();
    game->GameOver();
    StepSeconds(popup->crashBeat); // the panels come in after the crash has been seen
    Step();
    StepSeconds(1.0);
    ASSERT_TRUE(IsUp(popup->continueButton.Get()));
    ASSERT_FALSE(popup->noThanxButton->show);
    host->SetBool("getVideoFlag", false);
    PressOnScreen(*popup->continueButton);
    EXPECT_EQ(host->CountSends(5), 0) << "no video to show";
    EXPECT_TRUE(popup->noThanxButton->show) << "the way out at once";
    const float atPress = Ring();
    StepSeconds(1.0);
    EXPECT_LT(Ring(), atPress - 0.05f) << "the countdown goes on from where it was";
    EXPECT_GT(Ring(), 0.7f);
    StepSeconds(8.0); // 10.x s since the popup came up
    EXPECT_FALSE(popup->continueButton->show) << "and runs out as it would have";
    EXPECT_TRUE(popup->statsPanel->show);
    StepUntilUp(popup->noThanxButton.Get());
    PressOnScreen(*popup->noThanxButton);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::loadingScreen)) << "the restart takes the press";
}

// An interstitial (or the exit dialog) comes up over the popup: the player cannot see the offer,
// so its seconds do not count.
TEST_F(ContinueGameControllerTest, TheCountdownHoldsWhileAHostWindowCoversTheGame) {
    struct FocusBack {
        engine::World& world;
        ~FocusBack() { world.SendApplicationFocus(true); }
    } focusBack{world};
    FinishLoad();
    SetVideoReady(true);
    StartRun();
    game->GameOver();
    StepSeconds(popup->crashBeat);
    Step();
    StepSeconds(1.0);
    const float covered = Ring();
    world.SendApplicationFocus(false); // the host's window takes the screen
    StepSeconds(5.0);
    EXPECT_NEAR(Ring(), covered, 0.01f);
    EXPECT_FALSE(popup->noThanxButton->show);
    world.SendApplicationFocus(true);
    StepSeconds(1.9);
    EXPECT_FALSE(popup->noThanxButton->show) << "2.9 s of the offer seen";
    StepSeconds(0.2);
    EXPECT_TRUE(popup->noThanxButton->show);
    StepSeconds(6.8);
    EXPECT_TRUE(popup->continueButton->show) << "9.9 s seen";
    StepSeconds(0.2);
    EXPECT_FALSE(popup->continueButton->show);
}

TEST_F(ContinueGameControllerTest, PressesOutsideThePopupDoNothing) {
    FinishLoad();
    StartRun();
    popup->Button_Restart();
    popup->Button_Resume();
    // Leaves time for a delayed reaction to a press to show itself.
    StepSeconds(1.0);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::gameplay));
    EXPECT_TRUE(game->gameIsRunning);
}

// A real crash on a level with trains: the finger stays down until a car meets one.
class ContinueEndToEndTest : public RunScreensWorld {
protected:
    // The argument selects the level: the test finds 12 again as the current level ID after the
    // restart.
    ContinueEndToEndTest() : RunScreensWorld(12) {}

    // Holds the finger down for at most 60 * 60 frames, one minute, and stops as soon as the game
    // is over. The last step comes after the release, so the popup is handled with the finger up.
    // A failed ASSERT leaves this helper, not the calling test.
    void CrashACar() {
        Press(540.0f, 960.0f);
        for (int i = 0; i < 60 * 60 && !game->gameOver; ++i) Step();
        Release();
        Step();
        ASSERT_TRUE(game->gameOver) << "holding the finger down meets a train within a minute";
    }

    // The default limit of 12 seconds is longer than the popup's 10-second countdown, so any
    // button it brings up has time to arrive. Pressing before IsUp could miss a button that is
    // still sliding.
    void StepUntil(const GuiRectAnim* anim, double limit = 12.0) {
        for (double t = 0.0; t < limit && !IsUp(anim); t += frameTime) Step();
        ASSERT_TRUE(IsUp(anim)) << anim->entity().name();
    }
};

TEST_F(ContinueEndToEndTest, CrashContinueForAVideoThenCrashAndRestartToTheMainMenu) {
    FinishLoad();
    SetVideoReady(true);
    StartRun();
    // Counters rather than flags, so that an event raised twice fails the test too.
    int continues = 0, restarts = 0;
    game->OnGameContinue.Join([&] { ++continues; });
    game->OnGameRestart.Join([&] { ++restarts; });

    CrashACar();
    Step();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::continueGamePopup));
    StepUntil(popup->continueButton.Get());
    PressOnScreen(*popup->continueButton);
    EXPECT_EQ(host->CountSends(5), 1) << "the continue button asks the host for the video";
    EXPECT_EQ(SDK::instance->WatchVideo, SDK::rewardContinue);
    // A ring still running would lose 0.1 in the second that follows.
    const float stoppedAt = popup->gameoverPopupTimer->fillAmount();
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(popup->gameoverPopupTimer->fillAmount(), stoppedAt) << "the ring waits for the video";

    SDK::instance->RewardVideo("1"); // the host: watched to the end
    Step();
    EXPECT_EQ(continues, 1);
    EXPECT_TRUE(game->gameIsRunning);
    EXPECT_FALSE(game->gameOver);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::gameplay));
    EXPECT_FLOAT_EQ(popup->gameoverPopupTimer->fillAmount(), 1.0f) << "full again for the next game over";
    const int parkedAfterContinue = cannon->parkedCars;

    // The run goes on: a car launched now drives to the lot.
    Press(540.0f, 960.0f);
    // A tap of two frames, in contrast to the long hold in CrashACar.
    Step(2);
    Release();
    StepSeconds(3.0);
    EXPECT_TRUE(game->gameIsRunning || game->gameOver || game->transitionToAnotherPlatform);
    // Not an exact count: the car may have parked, still be driving or have crashed by now.
    EXPECT_GE(cannon->parkedCars, parkedAfterContinue);

    // Without a video the second game over takes the other flow, where the way out appears after a
    // second and nothing is offered.
    SetVideoReady(false);
    // The car launched above may already have ended the run, in which case there is nothing left
    // to crash.
    if (!game->gameOver) CrashACar();
    Step();
    StepUntil(popup->noThanxButton.Get());
    PressOnScreen(*popup->noThanxButton);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::loadingScreen));
    StepSeconds(0.8);
    FinishLoad();
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::mainMenu));
    EXPECT_FALSE(game->gameIsRunning);
    EXPECT_EQ(LevelManager::currentLevelID(), 12);
    // Still the single request from the first game over: restarting must not ask for a video.
    EXPECT_EQ(host->CountSends(5), 1);

    // Play again: a tap starts the reloaded level, and its first car does not crash on the way.
    StartRun();
    EXPECT_TRUE(game->gameIsRunning);
    StepSeconds(1.0);
    EXPECT_FALSE(game->gameOver);
}

// A continue video closed before its end pays nothing: the run stays over and the popup counts
// down again from the start, its way out with it.
TEST_F(ContinueEndToEndTest, AContinueVideoClosedEarlyStartsTheCountdownAgain) {
    FinishLoad();
    SetVideoReady(true);
    StartRun();
    CrashACar();
    Step();
    StepUntil(popup->continueButton.Get());
    PressOnScreen(*popup->continueButton);
    ASSERT_EQ(SDK::instance->WatchVideo, SDK::rewardContinue);
    StepSeconds(3.0);
    const float stoppedAt = popup->gameoverPopupTimer->fillAmount();

    SDK::instance->RewardVideo("0");
    Step();
    const float restarted = popup->gameoverPopupTimer->fillAmount();
    EXPECT_GT(restarted, stoppedAt) << "a fresh countdown";
    StepSeconds(1.0);
    EXPECT_LT(popup->gameoverPopupTimer->fillAmount(), restarted) << "and it runs";
    EXPECT_TRUE(game->gameOver);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::continueGamePopup));
    StepUntil(popup->noThanxButton.Get());
}

// The last level a save can hold: the labels show its number, not a negative one.
class LastLevelScreensTest : public RunScreensWorld {
protected:
    LastLevelScreensTest() : RunScreensWorld(2147483647) {}
};

TEST_F(LastLevelScreensTest, ThePopupAndTheResultScreenLabelTheLastLevelWithoutOverflow) {
    FinishLoad();
    StartRun();
    game->GameOver();
    Step();
    EXPECT_EQ(popup->levelTxt->text, "关卡2147483648");
    game->ContinueLevelAfterGameOver();
    game->GameWin();
    world.clock().SetTimeScale(0.0f);
    StepSeconds(0.2);
    ASSERT_TRUE(boards->CurrentBoardIs(Board::resultScreen));
    EXPECT_EQ(result->levelTxt->text, "关卡 2147483648");
}

} // namespace
} // namespace Tarvik::testing
