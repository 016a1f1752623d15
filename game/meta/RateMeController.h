#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/BoardSwitch.h"

namespace Tarvik {

class GameManager;

// Asks once per install, over the result screen from the fourth won level on, whether the player
// likes the game; both answers only close the popup. "csr" is 1 while it may still show.
class RateMeController : public engine::Component {
public:
    static constexpr const char* mayShowKey = "csr";

    static RateMeController* Instance();

    BoardSwitch::Board boardToBack = BoardSwitch::Board::mainMenu;

    void Start() override;
    void OnDestroy() override;

    bool TryShow();
    void Button_YES() { Hide(); }
    void Button_NO() { Hide(); }

private:
    void ShowBoard();
    void Hide();
    void HandleBackOnBoard(BoardSwitch::Board board);

    engine::Ref<GameManager> joinedGame;
};

} // namespace Tarvik
