/*
 * Runs the result screen after a win: fills in its figures, brings the board up and decides
 * between a double-coins offer and a look at the next car. The win event leads to Show, whose
 * routine writes the texts, shows the board and, over a second later, starts the count-up on
 * ResultScreenAnim. The board events do the choosing and the clearing away. Both sides meet in
 * flags on ResultScreenAnim: showDoubleCoins, interstitialDue and skipAnimation are set here and
 * read there.
 */
#include "game/ui/ResultScreenController.h"

#include "engine/core/World.h"
#include "engine/text/Texts.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/host/SDK.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/CurrencyManager.h"
#include "game/scoring/PointsManager.h"
#include "game/ui/GuiRectAnim.h"
#include "game/meta/RateMeController.h"
#include "game/ui/ResultPageParticleController.h"
#include "game/ui/ResultScreenAnim.h"
#include "game/meta/ShopManager.h"

#include <string>

#include <algorithm>
#include <vector>

namespace Tarvik {

using Board = BoardManager::Board;

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

} // namespace

ResultScreenController* ResultScreenController::Instance() {
    static engine::Ref<ResultScreenController> cache;
    return FindInstance(cache, "ResultScreenController");
}

// The objects joined are kept, so OnDestroy leaves these same ones and not whatever Instance()
// returns by then. A manager absent now is not looked for again.
void ResultScreenController::Start() {
    joinedBoards = BoardManager::Instance();
    if (BoardManager* boards = joinedBoards.Get()) {
        boards->OnBoardShow.Join(this, &ResultScreenController::HandleBoardShow);
        boards->OnBoardHide.Join(this, &ResultScreenController::HandleBoardHide);
    }
    joinedLevels = world().FindObjectOfType<LevelManager>();
    if (LevelManager* levels = joinedLevels.Get()) levels->OnWinResultShows.Join(this, &ResultScreenController::Show);
    joinedSdk = SDK::instance;
    if (SDK* sdk = joinedSdk.Get()) sdk->OnDoubleCoinsPaid.Join(this, &ResultScreenController::DoubleCoinsSuccessVideoReward);
}

void ResultScreenController::OnDestroy() {
    if (BoardManager* boards = joinedBoards.Get()) {
        boards->OnBoardShow.Leave(this, &ResultScreenController::HandleBoardShow);
        boards->OnBoardHide.Leave(this, &ResultScreenController::HandleBoardHide);
    }
    if (LevelManager* levels = joinedLevels.Get()) levels->OnWinResultShows.Leave(this, &ResultScreenController::Show);
    if (SDK* sdk = joinedSdk.Get()) sdk->OnDoubleCoinsPaid.LeaveAll(this);
}

// The balance from which the new item replaces the offer; without a shop it falls back to
// noCarAffordable.
int ResultScreenController::CoinTriggerToOpenShop() const {
    ShopManager* shop = ShopManager::Instance();
    return shop ? shop->GetCoinValueTriggerToOpenShop() : ShopManager::noCarAffordable;
}

// The flag is set before the routine starts and cleared when the result board hides, so a repeated
// win event in between cannot start a second ShowCor.
void ResultScreenController::Show() {
    BoardManager* boards = BoardManager::Instance();
    if (show || (boards && boards->CurrentBoardIs(Board::resultScreen))) return;
    show = true;
    StartRoutine(ShowCor());
}

engine::Routine ResultScreenController::ShowCor() {
    // Comes before the board is shown, because HandleBoardShow reads the shop's trigger and
    // unlocked mask.
    if (ShopManager* shop = ShopManager::Instance()) shop->UpdateUnlockedItems();
    const CurrencyManager* currency = CurrencyManager::Instance();
    ResultScreenAnim* anim = resultScreenAnim.Get();
    if (anim) {
        // Armed once per win; AskInterstitial clears it, whichever of the count-up's end and the
        // next-level button gets there first.
        anim->interstitialDue = true;
        SetText(anim->coinsTxt, std::to_string(currency ? currency->currentCoins : 0));
        const PointsManager* counter = PointsManager::Instance();
        const std::string points = std::to_string(counter ? counter->points : 0);
        SetText(pointsTxt, points);
        SetText(anim->scoreTxt, points);
    }
    // Level IDs count from 0, the label from 1: ID 4 reads as level 5.
    SetText(levelTxt, engine::Texts::Format("level.label", static_cast<long long>(LevelManager::currentLevelID()) + 1));
    const ScenePrefabsManager* layout = world().FindObjectOfType<ScenePrefabsManager>();
    SetText(carsCountTxt, std::to_string(layout ? layout->GetCarsAmountInAllPlatform() : 0));
    SetText(nearMissesCountTxt, std::to_string(currency ? currency->currentMisses : 0));
    if (BoardManager* boards = BoardManager::Instance()) boards->ShowBoard(Board::resultScreen);

    // The waits add up in real time: rating prompt after 0.1 s, chunk indicators after 0.6 s, win
    // sound and count-up after 1.35 s.
    co_await engine::WaitForSecondsRealtime(0.1f);
    if (RateMeController* rateMe = RateMeController::Instance()) rateMe->TryShow();
    co_await engine::WaitForSecondsRealtime(0.5f);
    if (LevelManager* levels = LevelManager::Instance()) levels->ResetChunkIndicators();
    co_await engine::WaitForSecondsRealtime(0.75f);
    if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance())
        sfx->PlaySound(FallingBallSfxManager::ClipType::levelWin);
    // Fetched afresh after the waits rather than through the earlier pointer. The routine is
    // started on the count-up's own component, not on this one.
    if (ResultScreenAnim* countUp = resultScreenAnim.Get()) countUp->StartRoutine(countUp->ShowAnimCor());
}

void ResultScreenController::HandleBoardShow(Board board) {
    if (board != Board::resultScreen) return;
    const CurrencyManager* currency = CurrencyManager::Instance();
    ResultScreenAnim* anim = resultScreenAnim.Get();
    // Strictly below the trigger gets the offer: with a trigger of 200, 199 coins lead to the
    // offer and 200 to the new item.
    if (currency && currency->coinsValue < CoinTriggerToOpenShop()) {
        GuiRectAnim* item = newItemObject.Get();
        if (item && item->show) item->HideImmediately();
        // The run's coins, but at least minDoubleCoins; the reward later pays out this same stored
        // value, so button and payment agree.
        doubleCoinsButtonValue = currency->currentCoins >= minDoubleCoins ? currency->currentCoins : minDoubleCoins;
        SetText(doubleCoinsButtonValueTxt, engine::Texts::Format("result.coins_value", doubleCoinsButtonValue));
        SetText(doubleCoinsButtonValueTxtShadow, engine::Texts::Format("result.coins_value", doubleCoinsButtonValue));
        // Only a flag: the count-up slides the offer in at its end, if a video is there.
        if (anim) anim->showDoubleCoins = true;
    } else {
        ShowNewItem();
        if (GuiRectAnim* offer = showDoubleCoinsObject.Get()) offer->HideImmediately();
        if (anim) anim->showDoubleCoins = false;
    }
    // Back from the shop after the count-up: the win's offer is still the player's.
    if (anim && anim->showDoubleCoins) anim->ShowWaitingOffer();
}

void ResultScreenController::HandleBoardHide(Board board) {
    ResultScreenAnim* anim = resultScreenAnim.Get();
    if (board == Board::resultScreen) {
        show = false;
        if (GuiRectAnim* item = newItemObject.Get()) item->Hide();
        if (anim)
            if (GuiRectAnim* badge = anim->bestScoreAnim.Get()) badge->Hide();
    }
    // From here on it applies to whichever board hides, not just the result screen.
    if (anim)
        if (ResultPageParticleController* burst = anim->resultScreenParticles.Get()) burst->Disable();
    if (GuiRectAnim* offer = showDoubleCoinsObject.Get()) offer->Hide();
}

void ResultScreenController::Button_HideResultScreen() {
    ResultScreenAnim* anim = resultScreenAnim.Get();
    if (anim)
        if (GuiRectAnim* badge = anim->bestScoreAnim.Get()) badge->Hide();
    if (GameManager* game = GameManager::Instance()) game->LoadNextLevel();
    if (anim) {
        // A count-up still running adds its remainder without waiting, 35 left as 10, 10, 10 and 5
        // in one go, and brings in neither badge nor offer.
        anim->skipAnimation = true;
        anim->AskInterstitial(); // on the way to the next level, never over the count-up
    }
}

// Starts the video and pays nothing itself; the coins come through OnDoubleCoinsPaid. Without an
// SDK the press does nothing.
void ResultScreenController::DoubleCoinsSuccess() {
    SDK* sdk = SDK::instance;
    if (!sdk) return;
    sdk->WatchVideo = SDK::rewardDoubleCoins;
    sdk->ShowVideo();
}

void ResultScreenController::DoubleCoinsSuccessVideoReward() {
    CurrencyManager* currency = CurrencyManager::Instance();
    if (currency) currency->AddCoin(doubleCoinsButtonValue, false);
    if (GuiRectAnim* offer = showDoubleCoinsObject.Get()) offer->Hide();
    // Checked after the coins are added, since the reward may be what lifts the balance to the
    // trigger.
    if (currency && currency->coinsValue >= CoinTriggerToOpenShop()) ShowNewItem();
}

void ResultScreenController::ShowNewItem() {
    // The car the shop prices next: the first one still locked.
    if (ShopManager* shop = ShopManager::Instance()) {
        const std::vector<bool>& unlocked = shop->unlockedCarIDsMask;
        // The position in the mask is the car's ID: true, true, false gives 2. With every car
        // unlocked the picture stays as it was, yet the panel still slides in.
        const auto locked = std::find(unlocked.begin(), unlocked.end(), false);
        if (locked != unlocked.end()) InitNewItem(static_cast<int>(locked - unlocked.begin()));
    }
    if (GuiRectAnim* item = newItemObject.Get()) item->Show();
}

void ResultScreenController::InitNewItem(int itemID) {
    ShopManager* shop = ShopManager::Instance();
    if (engine::UiMesh* picture = newItemImage.Get(); picture && shop) picture->model = shop->GetItemSprite(itemID);
}

} // namespace Tarvik
