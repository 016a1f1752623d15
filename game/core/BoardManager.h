#pragma once

#include "engine/core/Component.h"
#include "engine/event/Event.h"

#include <vector>

namespace Tarvik {

class BoardAnim;

// Switches between the screen boards; exactly one is current.
class BoardManager : public engine::Component {
public:
    // Values are also the indices into `boards`.
    enum class Board {
        none = -1,
        mainMenu = 0,
        continueGamePopup = 1,
        shop = 2,
        loadingScreen = 3,
        gameplay = 4,
        resultScreen = 5,
        waitForPM = 6,
        dailyBonus = 7,
        rateMePopup = 8,
    };
    static constexpr int boardCount = 9;

    static BoardManager* Instance();

    std::vector<BoardAnim*> boards; // one per Board value 0..8, set by the scene
    Board currentBoard = Board::mainMenu;
    engine::Event<Board> OnBoardShow;
    engine::Event<Board> OnBoardHide;

    Board CurrentBoard() const { return currentBoard; }
    bool CurrentBoardIs(Board board) const { return board == currentBoard; }
    void ShowBoard(Board newBoard);
    void HideControlls();
    void ShowControlls();

private:
    BoardAnim* BoardAt(Board board) const;

    Board boardUnderPopup = Board::none; // the board a shown popup is drawn over
};

} // namespace Tarvik
