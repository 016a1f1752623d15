/*
 * Sells a random locked car of the current shop page and plays the draw. ButtonBuyRandom checks
 * the wallet and the page, takes the coins and starts LotteryRandomCor, which picks and saves the
 * winner before the first blink. blockShopButtons goes up before the routine starts and comes down
 * at its very end, so meanwhile no second purchase can begin and the finger cannot drag the pages.
 */
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/BoardSwitch.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/CurrencyManager.h"
#include "game/meta/ShopManager.h"

namespace Tarvik {

namespace {

const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};

void PlayBlink(float pitch) {
    if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance())
        sfx->PlaySound(FallingBallSfxManager::ClipType::lotteryBlink, 1.0f, pitch);
}

} // namespace

void ShopManager::ButtonBuyRandom() {
    const auto page = static_cast<size_t>(currentShopPage);
    // A page past the end of the price table costs 0, and so does a negative one, since the cast
    // turns it into a huge index.
    const int price = page < pageUnlockRandomPrice.size() ? pageUnlockRandomPrice[page] : 0;
    if (SavedCoins() < price || blockShopButtons) return;
    // Nothing to win here (a page whose cars are all owned): the coins stay in the wallet.
    if (GetLockedCarsOnCurrentPage() == 0) return;
    blockShopButtons = true;
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->SpendCoint(price);
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->HideControlls();
    StartRoutine(LotteryRandomCor());
}

engine::Routine ShopManager::LotteryRandomCor() {
    lotteryBlinks = engine::Random::Range(20, 30);
    lotteryValues.clear();
    // With a single locked car there is nothing to choose between, so the draw goes straight to
    // the closing flashes.
    const bool blink = GetLockedCarsOnCurrentPage() >= 2;
    if (blink) {
        // The blink loop reads one entry per blink, so the table must hold at least lotteryBlinks
        // ids. The winner is the last entry, so a table of exactly that length ends its blinking
        // on the car that was won.
        lotteryValues = GetLockedRandomCarIDTab(lotteryBlinks);
        carIDToUnlock = lotteryValues.back();
    } else {
        carIDToUnlock = GetLockedRandomCarIDOnCurrentPage();
    }
    // The coins are gone already: the win is kept at once, so a game closed mid-lottery still has
    // the car it paid for. Its look and switch follow when the lottery settles.
    if (ValidCar(carIDToUnlock)) {
        engine::SettingsStore::Current().SetInt(UnlockKey(carIDToUnlock), 1);
        engine::SettingsStore::Current().SetInt(SwitchKey(carIDToUnlock), 1);
        engine::SettingsStore::Current().Save();
    }
    if (blink) {
        float pitch = 1.0f;
        int prevIndex = -1;
        for (int j = 0; j < lotteryBlinks; ++j) {
            if (prevIndex >= 0) SetLook(prevIndex, disabledFieldColor, black);
            prevIndex = lotteryValues[static_cast<size_t>(j)];
            SetLook(prevIndex, lotteryBlinkFieldColor, lotteryBlinkItemColor);
            PlayBlink(pitch);
            pitch += 0.05f;
            // The curve is read from 0 at the first blink to 1 at the last: with 21 blinks, j = 10
            // reads it at 0.5.
            co_await engine::WaitForSecondsRealtime(
                lotteryTimes.Evaluate(static_cast<float>(j) / static_cast<float>(lotteryBlinks - 1)));
        }
    }
    for (int i = 0; i < 3; ++i) {
        // The image is looked up again after each wait, so no raw pointer is held while the
        // routine is suspended.
        if (engine::Image* bg = ValidCar(carIDToUnlock) ? sliderImageeSelections[static_cast<size_t>(carIDToUnlock)].Get() : nullptr)
            bg->color = lotteryBlinkFieldColor;
        co_await engine::WaitForSecondsRealtime(0.033f);
        if (engine::Image* bg = ValidCar(carIDToUnlock) ? sliderImageeSelections[static_cast<size_t>(carIDToUnlock)].Get() : nullptr)
            bg->color = disabledFieldColor;
        PlayBlink(6.0f);
        co_await engine::WaitForSecondsRealtime(0.033f);
    }
    Unlock(carIDToUnlock);
    UpdateUnlockedItems();
    UpdatePageMarker();
    co_await engine::WaitForSecondsRealtime(0.1f);
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->ShowControlls();
    blockShopButtons = false;
}

} // namespace Tarvik
