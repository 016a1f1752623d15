#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/ui/BoardManager.h"

namespace engine {
class Text;
class UiMesh;
} // namespace engine

namespace Tarvik {

class GuiRectAnim;
class LevelManager;
class SDK;
class ResultScreenAnim;

// Fills the result board after a won level and runs its entrance: the figures, the win sound,
// the count-up; offers double coins for a rewarded video; its button goes to the next level.
class ResultScreenController : public engine::Component {
public:
    static ResultScreenController* Instance();

    static constexpr int minDoubleCoins = 300;

    engine::Ref<engine::Text> pointsTxt;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::Text> carsCountTxt;
    engine::Ref<engine::Text> nearMissesCountTxt;
    engine::Ref<GuiRectAnim> newItemObject;
    engine::Ref<GuiRectAnim> showDoubleCoinsObject;
    engine::Ref<engine::UiMesh> newItemImage; // the car's picture
    int doubleCoinsButtonValue = minDoubleCoins;
    engine::Ref<engine::Text> doubleCoinsButtonValueTxt;
    engine::Ref<engine::Text> doubleCoinsButtonValueTxtShadow;
    engine::Ref<ResultScreenAnim> resultScreenAnim;
    bool show = false;

    void Start() override;
    void OnDestroy() override;

    void Show();
    void HandleBoardShow(BoardManager::Board board);
    void HandleBoardHide(BoardManager::Board board);
    void Button_HideResultScreen();
    void DoubleCoinsSuccess();
    void DoubleCoinsSuccessVideoReward();
    void InitNewItem(int itemID);
    // Shows the new-item element with the car it announces.
    void ShowNewItem();

private:
    engine::Routine ShowCor();
    // The coin total at which the shop has a car to sell.
    int CoinTriggerToOpenShop() const;

    engine::Ref<BoardManager> joinedBoards;
    engine::Ref<LevelManager> joinedLevels;
    engine::Ref<SDK> joinedSdk;
};

} // namespace Tarvik
