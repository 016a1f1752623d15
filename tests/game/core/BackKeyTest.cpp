/*
 * Presses the back key on several screens and checks which board is left showing and how many exit
 * requests reached a scripted host. The fixture puts that host into the world's services before
 * any test loads the scene, and the tests read its send count to tell a press handled in the game
 * from one passed on. A second test takes application focus away and expects the same key to send
 * nothing until focus returns.
 */
#include "tests/game/meta/MetaWorld.h"

#include "engine/host/ScriptedHost.h"
#include "game/meta/RateMeController.h"

#include <functional>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

// The back key with a host that runs the exit flow itself: each press does one thing.
class BackKeyTest : public MetaWorld {
protected:
    BackKeyTest() : MetaWorld(3) { // far enough for the rate-me popup
        // The services own the host and the fixture keeps only a plain pointer. The cast holds
        // because the object was created as a ScriptedHost in this same expression.
        host = &static_cast<engine::ScriptedHost&>(
            world.services().Own<engine::HostBridge>(std::make_unique<engine::ScriptedHost>()));
        host->SetBool("isSupportExit", true);
    }
    // Down and up inside one frame (a quick key press) or over two.
    void PressBack(bool withinOneFrame) {
        world.input().ReportKey(engine::KeyCode::escape, true);
        if (!withinOneFrame) Step();
        world.input().ReportKey(engine::KeyCode::escape, false);
        Step();
    }

    engine::ScriptedHost* host = nullptr;
};

TEST_F(BackKeyTest, OnePressClosesWhatIsOnTopOrElseAsksTheHost) {
    struct Case {
        const char* name;
        std::function<void()> open;
        Board after;
        int exitRequests;
    };
    const Case cases[] = {
        {"main menu: the host's exit flow", [] {}, Board::mainMenu, 1},
        {"shop from the main menu", [this] { shop->Show(); }, Board::mainMenu, 0},
        {"shop from the result screen",
         [this] {
             boards->ShowBoard(Board::resultScreen);
             shop->Show();
         },
         Board::resultScreen, 0},
        {"rate-me popup", [this] {
             Store().SetInt(RateMeController::mayShowKey, 1);
             rateMe->TryShow();
         },
         Board::mainMenu, 0},
        {"daily bonus card: no way back, the host asks", [this] { boards->ShowBoard(Board::dailyBonus); },
         Board::dailyBonus, 1},
        {"during a run", [this] { game->LevelStartRun(); }, Board::gameplay, 1},
    };
    FinishLoad();
    StepSeconds(2.0);
    for (bool withinOneFrame : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withinOneFrame ? ", within one frame" : ""));
            // Undoes the board the previous case left, such as the result screen or the daily
            // bonus card.
            boards->ShowBoard(Board::mainMenu);
            Step();
            c.open();
            StepSeconds(0.5);
            // The count runs on over all cases and both passes, so only the difference belongs to
            // this press.
            const int before = host->CountSends(8);
            PressBack(withinOneFrame);
            StepSeconds(0.3);
            EXPECT_TRUE(boards->CurrentBoardIs(c.after)) << static_cast<int>(boards->CurrentBoard());
            EXPECT_EQ(host->CountSends(8) - before, c.exitRequests);
            EXPECT_FALSE(world.quitRequested());
            // The last case starts a run, which would otherwise carry over into the second pass.
            game->gameIsRunning = false;
        }
    }
}

TEST_F(BackKeyTest, UnderAHostWindowTheKeyIsTheHosts) {
    FinishLoad();
    StepSeconds(2.0);
    world.SendApplicationFocus(false); // an interstitial or the exit dialog is up
    PressBack(false);
    EXPECT_EQ(host->CountSends(8), 0) << "no exit dialog stacked on the host's window";
    world.SendApplicationFocus(true);
    // The total of 1 also shows that the press made without focus was not kept and sent later.
    PressBack(false);
    EXPECT_EQ(host->CountSends(8), 1);
}

} // namespace
} // namespace Tarvik::testing
