/*
 * Drives BoardManager through sequences of ShowBoard calls in the main scene and checks two things
 * separately: the hide and show events it raises, and the isShown flag of each board involved. The
 * fixture records both events in one log, so their relative order can be asserted. The tests go
 * from the initial state to plain switches, then to popups, where an event and the flag can
 * disagree.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "game/ui/BoardAnim.h"

#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

class BoardManagerTest : public MainSceneWorld {
protected:
    BoardManagerTest() {
        boards->OnBoardHide.Join([this](Board b) { log.push_back("hide " + std::to_string(static_cast<int>(b))); });
        boards->OnBoardShow.Join([this](Board b) { log.push_back("show " + std::to_string(static_cast<int>(b))); });
    }
    // The enum value doubles as the index, so the boards list must keep the order of the
    // enumeration.
    BoardAnim& At(Board board) { return *boards->boards[static_cast<int>(board)]; }
    std::vector<std::string> log;
};

TEST_F(BoardManagerTest, TheSceneHoldsNineBoardsAllHiddenAtStart) {
    ASSERT_EQ(boards->boards.size(), 9u);
    for (BoardAnim* board : boards->boards) EXPECT_FALSE(board->isShown) << board->entity().name();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::mainMenu)) << "the enumeration's zero value";
    EXPECT_FALSE(boards->CurrentBoardIs(Board::none));
}

TEST_F(BoardManagerTest, ASwitchHidesTheOldBoardThenShowsTheNewOne) {
    boards->ShowBoard(Board::loadingScreen);
    boards->ShowBoard(Board::gameplay);
    boards->ShowBoard(Board::gameplay); // again: hidden and shown anew
    // The first switch reports "hide 0" although the main menu was never shown, because the
    // current board starts at value 0. Loading screen is 3 and gameplay 4.
    EXPECT_EQ(log, (std::vector<std::string>{"hide 0", "show 3", "hide 3", "show 4", "hide 4", "show 4"}));
    EXPECT_FALSE(At(Board::loadingScreen).isShown);
    EXPECT_TRUE(At(Board::gameplay).isShown);
}

TEST_F(BoardManagerTest, APopupLeavesTheBoardBeneathOnScreen) {
    boards->ShowBoard(Board::gameplay);
    boards->ShowBoard(Board::continueGamePopup);
    EXPECT_TRUE(At(Board::gameplay).isShown);
    EXPECT_TRUE(At(Board::continueGamePopup).isShown);
    EXPECT_EQ(log.back(), "show 1");
    // The log ends "hide 4", "show 1", yet gameplay is still shown, so a hide listener cannot take
    // the event as proof that the board left the screen.
    EXPECT_EQ(log[log.size() - 2], "hide 4") << "the hide event names the board beneath all the same";

    boards->ShowBoard(Board::gameplay); // closing the popup by showing the remembered board
    EXPECT_FALSE(At(Board::continueGamePopup).isShown);
    EXPECT_TRUE(At(Board::gameplay).isShown);
}

TEST_F(BoardManagerTest, LeavingAPopupForAnotherBoardTakesTheBoardBeneathAwayToo) {
    boards->ShowBoard(Board::gameplay);
    boards->ShowBoard(Board::continueGamePopup);
    boards->ShowBoard(Board::loadingScreen); // a restart
    EXPECT_FALSE(At(Board::continueGamePopup).isShown);
    EXPECT_FALSE(At(Board::gameplay).isShown) << "the run's board does not stay under the loading board";
    EXPECT_TRUE(At(Board::loadingScreen).isShown);

    boards->ShowBoard(Board::resultScreen);
    boards->ShowBoard(Board::rateMePopup);
    // The remembered board must stay resultScreen here; if rateMePopup replaced it, the switch to
    // mainMenu would leave the result screen up.
    boards->ShowBoard(Board::dailyBonus); // a popup over a popup keeps the board beneath both
    EXPECT_TRUE(At(Board::resultScreen).isShown);
    boards->ShowBoard(Board::mainMenu);
    EXPECT_FALSE(At(Board::resultScreen).isShown);
    EXPECT_FALSE(At(Board::dailyBonus).isShown);
    EXPECT_TRUE(At(Board::mainMenu).isShown);
}

} // namespace
} // namespace Tarvik::testing
