#include "game/ui/BoardManager.h"

#include "game/core/InstanceLookup.h"
#include "game/ui/BoardAnim.h"

namespace Tarvik {

BoardManager* BoardManager::Instance() {
    static engine::Ref<BoardManager> cache;
    return FindInstance(cache, "BoardManager");
}

BoardAnim* BoardManager::BoardAt(Board board) const {
    const int index = static_cast<int>(board);
    if (index < 0 || index >= static_cast<int>(boards.size()) || !boards[index]) {
        engine::Log::Error("[Kelvo] BoardManager has no board " + std::to_string(index));
        return nullptr;
    }
    return boards[index];
}

void BoardManager::ShowBoard(Board newBoard) {
    BoardAnim* shown = BoardAt(newBoard);
    if (!shown) return;
    // A popup leaves the board beneath it on screen; the hide event still names that board.
    BoardAnim* current = currentBoard != Board::none ? BoardAt(currentBoard) : nullptr;
    if (shown->dontHideOther) {
        if (current && !current->dontHideOther) boardUnderPopup = currentBoard;
    } else {
        if (current) current->Hide();
        // Leaving a popup for another board takes the board beneath it away too, or it would stay
        // on screen under every later board.
        if (boardUnderPopup != Board::none && boardUnderPopup != newBoard && boardUnderPopup != currentBoard)
            if (BoardAnim* beneath = BoardAt(boardUnderPopup)) beneath->Hide();
        boardUnderPopup = Board::none;
    }
    OnBoardHide.Raise(currentBoard);
    currentBoard = newBoard;
    shown->Show();
    OnBoardShow.Raise(newBoard);
}

void BoardManager::HideControlls() {
    if (BoardAnim* current = BoardAt(currentBoard)) current->HideControls();
}

void BoardManager::ShowControlls() {
    if (BoardAnim* current = BoardAt(currentBoard)) current->Show();
}

} // namespace Tarvik
