/*
 * Drives the main scene through loading, tapping, clearing chunks, winning, losing, continuing,
 * restarting and leaving, and checks the flags, boards and events after each step. The fixture
 * tests first finish the load, and those that need the menu then show it themselves, because the
 * first load does not. Calls on the game and level managers start a change, and stepping the world
 * lets its waits run out. The saved-level test builds its own worlds instead, since it needs two
 * of them one after the other.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "content/MainScene.h"
#include "engine/host/ScriptedHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/track/Szlaban.h"
#include "game/ui/BoardAnim.h"

#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

class GameFlowTest : public MainSceneWorld {
protected:
    // What the launcher does at start-up once the cars are in: the main menu waits for a tap.
    void ShowMainMenu() { boards->ShowBoard(Board::mainMenu); }

    // Holds the touch for two frames and gives the release a frame of its own, so both are seen by
    // the frame updates.
    void TapAt(float x, float y) {
        Press(x, y);
        Step(2);
        Release();
        Step();
    }
    // The centre of the 1080 x 1920 screen, inside the zone that starts a run.
    void TapToPlay() { TapAt(540.0f, 960.0f); }

    std::vector<std::string> events;
    // The name is captured by copy, because the listener is called long after this function has
    // returned.
    void Record(engine::Event<>& event, const std::string& name) {
        event.Join([this, name] { events.push_back(name); });
    }
};

// Level ids count from 0 and the label from 1, so saved level 0 reads as 1 here and level 1 as 2
// in the tests below.
TEST_F(GameFlowTest, StartUpLoadsTheSavedLevelWithoutShowingTheMenuOrStartingTheRun) {
    FinishLoad();
    EXPECT_TRUE(levels->isLevelLoaded);
    EXPECT_EQ(levels->levelTxt->text, "关卡 1");
    ASSERT_NE(Layout(), nullptr);
    EXPECT_EQ(Layout()->levelPlatforms.size(), 4u);
    EXPECT_TRUE(game->allowTapToDrive);
    EXPECT_FALSE(game->gameIsRunning);
    EXPECT_FALSE(boards->boards[0]->isShown) << "the first load leaves the main menu to the launcher";
    EXPECT_TRUE(PlatformOf(0).szlaban->IsGreen()) << "level 0 starts on a platform without trains";
    EXPECT_EQ(world.clock().targetFrameRate(), 60);
}

TEST_F(GameFlowTest, LoadEventsComeInOrderAndTheNextLevelStartsByItself) {
    FinishLoad();
    // Joined after the first load, so the list holds only the events of the next one.
    Record(levels->OnLevelUnload, "unload");
    Record(levels->OnLevelLoadStarts, "starts");
    // Not done through Record, because the layout has to be looked at while the event is being
    // raised: the entry says "built" only if the four platforms exist at that moment.
    levels->OnLevelLoadIsDone.Join([this] {
        events.push_back(Layout() && Layout()->levelPlatforms.size() == 4 ? "done (built)" : "done (missing)");
    });
    Record(game->OnGameRun, "run");

    game->LoadNextLevel();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::loadingScreen));
    StepSeconds(0.8); // the loading board's 0.75 s, then the load
    FinishLoad();

    EXPECT_EQ(events, (std::vector<std::string>{"unload", "starts", "done (built)", "run"}));
    EXPECT_EQ(engine::SettingsStore::In(world).GetInt("currentLevelID"), 1);
    EXPECT_EQ(levels->levelTxt->text, "关卡 2");
    EXPECT_TRUE(game->gameIsRunning);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::gameplay));
    // A layout left over from the previous level could be found here instead of the current one.
    EXPECT_EQ(world.FindObjectOfType<ScenePrefabsManager>(), Layout());
}

// A player who wins and leaves on the result screen must not play the won level (and earn its coins)
// again: the next level is saved at the win, while the screens of the win still name the level won.
TEST(GameStopTest, AWonLevelIsSavedAtTheWinSoAStopOnTheResultScreenStartsTheNextLevel) {
    constexpr double frameTime = 1.0 / 60.0;
    // Writes the saved level in the callback handed to the scene loader, then steps until the
    // level is in. The limit of 600 frames is 10 s of game time, so a load that never ends fails
    // the checks below instead of hanging the test.
    const auto start = [](engine::World& world, int savedLevel) {
        content::LoadMainScene(world, [savedLevel](engine::World& w) {
            engine::SettingsStore::In(w).SetInt(LevelManager::levelKey, savedLevel);
        });
        for (int i = 0; i < 600 && !LevelManager::Instance()->isLevelLoaded; ++i) world.Step(frameTime);
    };
    // Lives outside the block because the store goes away with its world. The default of -1 keeps
    // a missing key from passing for a saved level.
    int saved = -1;
    {
        engine::World world;
        start(world, 0);
        GameManager::Instance()->LevelStartRun();
        GameManager::Instance()->GameWin();
        for (int i = 0; i < 20; ++i) world.Step(frameTime);
        ASSERT_TRUE(BoardManager::Instance()->CurrentBoardIs(Board::resultScreen));
        EXPECT_EQ(LevelManager::currentLevelID(), 0) << "the level won, until the next one loads";
        engine::SettingsStore& store = engine::SettingsStore::In(world);
        EXPECT_FALSE(store.Changed()) << "the frame's save has written it";
        saved = store.GetInt(LevelManager::levelKey, -1);
    } // the game stops on the result screen
    EXPECT_EQ(saved, 1);
    // Only the saved number is carried over, so the second world learns of the win from nothing
    // else.
    engine::World next;
    start(next, saved);
    EXPECT_EQ(LevelManager::currentLevelID(), 1);
    EXPECT_EQ(LevelManager::Instance()->levelTxt->text, "关卡 2");
}

// The first call alone would load at 0.75 s. The second, at 0.5 s, moves that to 1.25 s, so
// nothing loads at 1.0 s and the load is due by 1.3 s. Ending on level 1 and not 2 shows that the
// two calls counted once.
TEST_F(GameFlowTest, LoadNextLevelCalledTwiceLoadsOnce) {
    FinishLoad();
    game->LoadNextLevel();
    StepSeconds(0.5);
    game->LoadNextLevel(); // restarts the 0.75 s wait
    StepSeconds(0.5);
    EXPECT_FALSE(levels->loadingLevel) << "still waiting for the second call's 0.75 s";
    EXPECT_EQ(LevelManager::currentLevelID(), 0);
    StepSeconds(0.3);
    FinishLoad();
    EXPECT_EQ(LevelManager::currentLevelID(), 1);
}

TEST_F(GameFlowTest, TouchesOnTheMainMenuStartTheRunOnlyInTheirZones) {
    FinishLoad();
    struct Case {
        const char* name;
        float x, y; // fractions of the screen, y from the bottom
        bool starts;
    };
    // Points on both sides of each limit: x of 0.69 and 0.71 is 745.2 and 766.8 pixels around the
    // 756 of 70 %, and y of 0.2 and 0.8 is exactly 384 and 1536 pixels. Both of those edges belong
    // to the zones that do not start the run.
    const Case cases[] = {
        {"middle", 0.5f, 0.5f, true},
        {"bottom fifth", 0.9f, 0.1f, true},
        {"band, left part", 0.69f, 0.25f, true},
        {"band, right 30 %", 0.71f, 0.25f, false},
        {"band edge at 20 %, right", 0.9f, 0.2f, false},
        {"top fifth", 0.5f, 0.85f, false},
        {"exactly 80 %", 0.2f, 0.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that started the run leaves the flag set, and the next one would then seem to
        // start it too.
        game->gameIsRunning = false;
        ShowMainMenu();
        Press(c.x * 1080.0f, c.y * 1920.0f);
        Step(3); // held over several frames: checked on every one
        Release();
        Step();
        EXPECT_EQ(game->gameIsRunning, c.starts);
        EXPECT_EQ(boards->CurrentBoardIs(Board::gameplay), c.starts);
    }
}

TEST_F(GameFlowTest, ARedFirstBarrierOrAnotherBoardKeepsTheTapFromStartingTheRun) {
    FinishLoad();
    Szlaban& barrier = *PlatformOf(0).szlaban;
    barrier.EnableRed();
    // Puts the change to green far out of reach, so the barrier cannot open while the tap is
    // tested.
    barrier.timeOfEnableGreen = 1e9f;
    ShowMainMenu();
    TapToPlay();
    EXPECT_FALSE(game->gameIsRunning);
    ASSERT_NE(game->tapToPlayHint.Get(), nullptr);
    EXPECT_FALSE(game->tapToPlayHint->activeInHierarchy()) << "the hint waits for green: the player sees why";

    // A time already past lets the barrier turn green, and the two frames give the hint time to
    // follow.
    barrier.timeOfEnableGreen = 0.0f;
    Step();
    Step();
    EXPECT_TRUE(game->tapToPlayHint->activeInHierarchy());
    // With the barrier now green, the shop board is what holds the tap back.
    boards->ShowBoard(Board::shop);
    TapToPlay();
    EXPECT_FALSE(game->gameIsRunning);

    ShowMainMenu();
    TapToPlay();
    EXPECT_TRUE(game->gameIsRunning);
}

TEST_F(GameFlowTest, ChunksAdvanceWithIndicatorsAndTheFourthClearWins) {
    FinishLoad();
    ShowMainMenu();
    TapToPlay();
    int nextChunkEvents = 0, wins = 0;
    levels->OnLevelNextChunk.Join([&] { ++nextChunkEvents; });
    game->OnGameWin.Join([&] { ++wins; });
    ASSERT_TRUE(levels->chunkIndicators[0]->activeSelf());

    // Chunks 1 and 2 light the ordinary indicator with their own index, while chunk 3 lights the
    // special one. The check on the earlier indicator uses chunk - 1, so it stays within the
    // ordinary list even for chunk 3.
    for (int chunk = 1; chunk <= 3; ++chunk) {
        SCOPED_TRACE(chunk);
        levels->NextChunk();
        StepSeconds(0.3); // an indicator pops in 0.25 s
        EXPECT_EQ(LevelManager::currentLevelChunkID, chunk);
        EXPECT_FLOAT_EQ(levels->levelStepsFill->fillAmount(), levels->levelStepsFillTriggers[chunk]);
        engine::Entity& indicator = chunk < 3 ? *levels->chunkIndicators[chunk] : *levels->specialChunkIndicator;
        EXPECT_TRUE(indicator.activeSelf());
        EXPECT_EQ(indicator.transform().localScale(), levels->chunkIndicatorsTransScale1);
        EXPECT_TRUE(levels->chunkIndicators[chunk - 1]->activeSelf()) << "earlier indicators stay";
    }
    EXPECT_TRUE(LevelManager::IsBonus());
    EXPECT_EQ(nextChunkEvents, 3);

    // The fourth clear still moves the id on to 4, but raises the win in place of another
    // next-chunk event.
    levels->NextChunk();
    EXPECT_EQ(LevelManager::currentLevelChunkID, 4);
    EXPECT_EQ(nextChunkEvents, 3);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(game->gameWin);
    EXPECT_FALSE(game->gameIsRunning);
}

TEST_F(GameFlowTest, WhicheverOfGameOverAndWinComesFirstHolds) {
    FinishLoad();
    // The listeners hold references to these locals, so the events must not be raised after the
    // test body ends.
    int overs = 0, wins = 0;
    game->OnGameOver.Join([&] { ++overs; });
    game->OnGameWin.Join([&] { ++wins; });

    game->GameOver();
    game->GameWin();
    game->GameOver();
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::continueGamePopup));

    // Clears the loss by hand so that the win can go through; the loss that follows is then the
    // late one and must be ignored.
    game->gameOver = false;
    game->GameWin();
    game->GameOver();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(overs, 1);
}

TEST_F(GameFlowTest, ContinueResumesTheRunOnlyFromTheContinuePopup) {
    FinishLoad();
    ShowMainMenu();
    TapToPlay();
    int continues = 0;
    game->OnGameContinue.Join([&] { ++continues; });

    game->ContinueLevelAfterGameOver(); // not lost: the popup is not up
    EXPECT_EQ(continues, 0);

    // The same call now takes effect, because the loss has brought up the popup.
    game->GameOver();
    game->ContinueLevelAfterGameOver();
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(game->gameOver);
    EXPECT_TRUE(game->gameIsRunning);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::gameplay));
}

TEST_F(GameFlowTest, RestartAfterGameOverReloadsTheSameLevelAndWaitsForATap) {
    FinishLoad();
    ShowMainMenu();
    TapToPlay();
    // Moves on to chunk 1 so that the restart has progress to undo; otherwise the chunk id and
    // indicator checks below would pass without any reset.
    levels->NextChunk();
    int restarts = 0;
    game->OnGameRestart.Join([&] { ++restarts; });

    game->GameOver();
    game->ReloadLevelAfterGameOver(0.75f);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::loadingScreen));
    game->ReloadLevelAfterGameOver(0.75f); // the popup is gone: ignored
    // Stops 0.05 s short of the wait, to show that the restart is not announced early. The rest of
    // the wait passes inside FinishLoad.
    StepSeconds(0.7);
    EXPECT_EQ(restarts, 0);
    FinishLoad();

    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(LevelManager::currentLevelID(), 0);
    EXPECT_EQ(LevelManager::currentLevelChunkID, 0);
    EXPECT_FALSE(game->gameOver);
    // Unlike the next level after a win, a restarted level goes back to the main menu and needs a
    // tap.
    EXPECT_FALSE(game->gameIsRunning);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::mainMenu));
    EXPECT_FALSE(levels->chunkIndicators[1]->activeSelf()) << "indicators were reset";
    EXPECT_TRUE(levels->chunkIndicators[0]->activeSelf());

    TapToPlay();
    EXPECT_TRUE(game->gameIsRunning);
}

TEST_F(GameFlowTest, TheBackKeyQuitsOrHandsExitingToTheHost) {
    FinishLoad();
    auto& host = world.services().Own<engine::HostBridge>(std::make_unique<engine::ScriptedHost>());
    auto& scripted = static_cast<engine::ScriptedHost&>(host);
    ShowMainMenu();
    TapToPlay(); // also during a run

    auto pressBack = [&] {
        world.input().ReportKey(engine::KeyCode::escape, true);
        Step();
        world.input().ReportKey(engine::KeyCode::escape, false);
        Step();
    };
    // The case where the host takes over comes first, so that no quit has been requested yet when
    // its absence is checked. The send count staying at 1 afterwards shows that the second press
    // went to the quit alone.
    scripted.SetBool("isSupportExit", true);
    pressBack();
    EXPECT_EQ(scripted.CountSends(8), 1);
    EXPECT_FALSE(world.quitRequested());

    scripted.SetBool("isSupportExit", false);
    pressBack();
    EXPECT_EQ(scripted.CountSends(8), 1);
    EXPECT_TRUE(world.quitRequested());
}

// With no ball registered the lookup gives null, and the last-ball question answers false for zero
// balls as well.
TEST_F(GameFlowTest, WithoutBallsTheBallRegistryDoesNothing) {
    FinishLoad();
    game->PrepareStartWithOneBall();
    StepSeconds(1.0);
    EXPECT_EQ(game->CurrentActiveBall(), nullptr);
    EXPECT_FALSE(game->IsAnyBallInGame());
    EXPECT_FALSE(game->IsLastBallInGame());
}

} // namespace
} // namespace Tarvik::testing
