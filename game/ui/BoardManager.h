#pragma once

#include "game/core/BoardSwitch.h"

#include <vector>

namespace Tarvik {

class BoardAnim;

// Switches between the screen boards; exactly one is current.
class BoardManager : public BoardSwitch {
public:
    static BoardManager* Instance();

    std::vector<BoardAnim*> boards; // one per Board value 0..8, set by the scene

    void ShowBoard(Board newBoard) override;
    void HideControlls() override;
    void ShowControlls() override;
    // The board of a value, or null.
    BoardAnim* BoardAt(Board board) const;

private:
    Board boardUnderPopup = Board::none; // the board a shown popup is drawn over
};

} // namespace Tarvik
