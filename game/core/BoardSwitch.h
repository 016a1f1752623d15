#pragma once

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace Tarvik {

// Which screen board is current, as the run's state sees it: the state asks and switches through
// this, and the board manager in game/ui, which knows the boards' animations, does the switching.
class BoardSwitch : public engine::Component {
public:
    // Values are also the indices into the board manager's boards.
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

    // The scene's board manager.
    static BoardSwitch* Instance();

    Board currentBoard = Board::mainMenu;
    engine::Event<Board> OnBoardShow;
    engine::Event<Board> OnBoardHide;

    Board CurrentBoard() const { return currentBoard; }
    bool CurrentBoardIs(Board board) const { return board == currentBoard; }
    virtual void ShowBoard(Board newBoard) = 0;
    // The current board's controls go (a shop lottery running, a prize being shown) and come back.
    virtual void HideControlls() = 0;
    virtual void ShowControlls() = 0;
};

} // namespace Tarvik
