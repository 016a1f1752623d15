/*
 * Draws a random locked car and plays the draw as blinks on the shop's slots. Draw() fills
 * lotteryValues so that its last entry is the win, and Play() walks that list, then flashes the
 * winning slot and hands the car to the shop. Play() is started with the shop's buttons blocked
 * and the controls hidden, and it ends by undoing both.
 */
#include "game/meta/ShopLottery.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/core/BoardSwitch.h"
#include "game/meta/ShopManager.h"
#include "game/presentation/FallingBallSfxManager.h"

namespace Tarvik {

namespace {

const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};

void PlayBlink(float pitch) {
    if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance())
        sfx->PlaySound(FallingBallSfxManager::ClipType::lotteryBlink, 1.0f, pitch);
}

} // namespace

int ShopLottery::PickLockedCar(int firstCar, int endCar, const std::vector<bool>& owned, int carCount) const {
    int car = firstCar;
    // Drawing again until a locked car comes up gives the locked cars equal chances. The cap ends
    // the search when the range holds none; then the error is logged and the last number tried is
    // returned.
    for (int attempt = 0; attempt < 100001; ++attempt) {
        car = engine::Random::Range(firstCar, endCar);
        if (car >= 0 && car < carCount && car < static_cast<int>(owned.size()) && !owned[static_cast<size_t>(car)])
            return car;
    }
    engine::Log::Error("[Kelvo] wd wxp");
    return car;
}

void ShopLottery::Draw(int firstCar, int endCar, const std::vector<bool>& owned, int carCount, int lockedCars) {
    // The upper end is exclusive, as for the car range, so a run has 20 to 29 blinks.
    lotteryBlinks = engine::Random::Range(20, 30);
    // An empty list tells Play() to skip the blinks and go straight to the closing flashes.
    lotteryValues.clear();
    if (lockedCars < 2) {
        carIDToUnlock = PickLockedCar(firstCar, endCar, owned, carCount);
        return;
    }
    // No car is lit twice in a row: the eye would see one long blink.
    for (int i = 0; i < lotteryBlinks; ++i) {
        int car = PickLockedCar(firstCar, endCar, owned, carCount);
        if (i > 0) {
            int attempt = 0;
            while (car == lotteryValues.back() && attempt++ < 100001) car = PickLockedCar(firstCar, endCar, owned, carCount);
            if (car == lotteryValues.back()) engine::Log::Error("[Kelvo] wd wxp");
        }
        lotteryValues.push_back(car);
    }
    // The last car lit is the win, so the run of blinks stops on it.
    carIDToUnlock = lotteryValues.back();
}

engine::Routine ShopLottery::Play(ShopManager& shop) {
    const auto page = static_cast<size_t>(shop.currentShopPage);
    if (page < shop.pageMinID.size() && page < shop.pageMaxID.size()) {
        Draw(shop.pageMinID[page], shop.pageMaxID[page], shop.unlockedCarIDsMask, shop.shopItemsCount,
             shop.GetLockedCarsOnCurrentPage());
    } else { // not reached: the shop starts a lottery only on a page with a locked car
        lotteryValues.clear();
        carIDToUnlock = 0;
    }
    const bool blink = !lotteryValues.empty();
    // The coins are gone already: the win is kept at once, so a game closed mid-lottery still has
    // the car it paid for. Its look and switch follow when the lottery settles.
    if (shop.ValidCar(carIDToUnlock)) {
        engine::SettingsStore::Current().SetInt(ShopManager::UnlockKey(carIDToUnlock), 1);
        engine::SettingsStore::Current().SetInt(ShopManager::SwitchKey(carIDToUnlock), 1);
        engine::SettingsStore::Current().SaveSoon();
    }
    if (blink) {
        float pitch = 1.0f;
        int prevIndex = -1;
        for (int j = 0; j < lotteryBlinks; ++j) {
            // The previous car goes back to the locked look before the next lights up. After the
            // loop the last one stays lit, leading into the flashes.
            if (prevIndex >= 0) shop.SetLook(prevIndex, shop.disabledFieldColor, black);
            prevIndex = lotteryValues[static_cast<size_t>(j)];
            shop.SetLook(prevIndex, blinkFieldColor, blinkItemColor);
            PlayBlink(pitch);
            pitch += 0.05f;
            // Maps the blink number onto 0 to 1: with 20 blinks, j = 0 gives 0 and j = 19 gives
            // 19/19 = 1. The minimum of 20 keeps the divisor above zero.
            co_await engine::WaitForSecondsRealtime(
                lotteryTimes.Evaluate(static_cast<float>(j) / static_cast<float>(lotteryBlinks - 1)));
        }
    }
    // The image is fetched anew for each colour change, because it may be gone after a wait; a
    // missing one skips the colour but not the sound.
    auto field = [&shop, this]() -> engine::Image* {
        return shop.ValidCar(carIDToUnlock) ? shop.sliderImageeSelections[static_cast<size_t>(carIDToUnlock)].Get() : nullptr;
    };
    for (int i = 0; i < 3; ++i) {
        if (engine::Image* bg = field()) bg->color = blinkFieldColor;
        co_await engine::WaitForSecondsRealtime(0.033f);
        if (engine::Image* bg = field()) bg->color = shop.disabledFieldColor;
        PlayBlink(6.0f);
        co_await engine::WaitForSecondsRealtime(0.033f);
    }
    shop.Unlock(carIDToUnlock);
    shop.UpdateUnlockedItems();
    // Must follow the unlock: the page's locked count comes from the mask, and the buy button
    // disappears once that count is 0.
    shop.UpdatePageMarker();
    co_await engine::WaitForSecondsRealtime(0.1f);
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->ShowControlls();
    // Released last, since sliding, switching, buying and leaving the shop are all refused while
    // this is set.
    shop.blockShopButtons = false;
}

} // namespace Tarvik
