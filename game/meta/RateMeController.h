#pragma once

#include "engine/core/Component.h"
#include "game/core/BoardManager.h"

namespace Tarvik {

// Asks once per install, over the result screen from the fourth won level on, whether the player
// likes the game; both answers only close the popup. "csr" is 1 while it may still show.
class RateMeController : public engine::Component {
public:
    static constexpr const char* mayShowKey = "csr";

    static RateMeController* Instance();

    BoardManager::Board boardToBack = BoardManager::Board::mainMenu;

    bool TryShow();
    void Button_YES() { Hide(); }
    void Button_NO() { Hide(); }

private:
    void ShowBoard();
    void Hide();
};

} // namespace Tarvik
