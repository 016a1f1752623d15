/*
 * Switches the visible board and tells listeners about it. Requests go through BoardAt, which
 * turns a board value into its animation object or null, so callers skip what is absent. The
 * current board is the state they share.
 */
#include "game/core/BoardManager.h"

#include "game/core/InstanceLookup.h"
#include "game/ui/BoardAnim.h"

namespace Tarvik {

BoardManager* BoardManager::Instance() {
    static engine::Ref<BoardManager> cache;
    return FindInstance(cache, "BoardManager");
}

// The value none is -1, so it fails the range check and is logged like an empty entry.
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
    if (currentBoard != Board::none && !shown->dontHideOther)
        if (BoardAnim* current = BoardAt(currentBoard)) current->Hide();
    // Hide listeners run while currentBoard is still the old board; show listeners already see the
    // new one.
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
