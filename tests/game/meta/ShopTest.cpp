/*
 * Drives the shop in a simulated game world and checks what it pays, unlocks, stores and shows. A
 * test usually seeds owned cars or stored switches first, opens the shop, gives coins, then calls
 * a button handler or reports raw pointer or key input. Nothing moves until a test steps the
 * world, so the length of each step decides whether an assertion sees the shop in mid-animation or
 * at rest. Outcomes are read from the shop's own fields, the wallet, the settings store, the
 * recorded sounds and the current board.
 */
#include "tests/game/meta/MetaWorld.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/host/ScriptedHost.h"
#include "engine/random/Random.h"
#include "game/cars/Car.h"
#include "game/cars/CarBody.h"
#include "game/cars/CarsCannon.h"
#include "game/host/SDK.h"
#include "game/ui/ButtonShine.h"
#include "game/widgets/GuiSwitch.h"
#include "game/widgets/ScaleAnim.h"

#include <algorithm>
#include <set>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

class ShopTest : public MetaWorld {
protected:
    // The cast is unchecked: it relies on the world being set up with the recording backend, and
    // would be undefined behaviour with another one.
    engine::RecordingAudioBackend& Audio() {
        return static_cast<engine::RecordingAudioBackend&>(engine::AudioBackend::In(world));
    }
    GuiSwitch& SwitchOf(int car) { return *shop->shopSwitches.at(static_cast<size_t>(car)).Get(); }
    // Start-up over (main menu up, input open), the shop open on its first page.
    void OpenShop() {
        StepSeconds(2.0);
        shop->Show();
        StepSeconds(0.5);
    }
    // The range is half open: pageMaxID is one past the last car of the page. The set is a
    // snapshot, so a test that wants the candidates of a lottery must take it before buying.
    std::set<int> LockedOnPage(int page) {
        std::set<int> locked;
        for (int car = shop->pageMinID[page]; car < shop->pageMaxID[page]; ++car)
            if (!shop->IsUnlocked(car)) locked.insert(car);
        return locked;
    }
    void Buy() {
        shop->ButtonBuyRandom();
        StepSeconds(6.0);
    }
};

TEST_F(ShopTest, AFreshInstallOwnsOnlyCarZeroAndCountsOneOfThirty) {
    OpenShop();
    EXPECT_EQ(shop->shopItemsCount, 30);
    EXPECT_TRUE(shop->IsUnlocked(0));
    EXPECT_TRUE(SwitchOf(0).switchEnabled);
    for (int car = 1; car < 30; ++car) EXPECT_FALSE(shop->IsUnlocked(car)) << car;
    EXPECT_FALSE(SwitchOf(1).entity().activeSelf()) << "a locked car shows no switch";
    // Without this the loop below would pass on an empty list without comparing a single text.
    ASSERT_FALSE(shop->shopButtonTexts.empty());
    for (const auto& text : shop->shopButtonTexts) EXPECT_EQ(text->text, "1/30");
    EXPECT_EQ(shop->GetCoinValueTriggerToOpenShop(), 500) << "the price of car 1";
    EXPECT_EQ(shop->sliderImages[0]->color, engine::Color(1.0f)) << "an owned car in its colours";
    EXPECT_EQ(shop->sliderImages[1]->color, engine::Color(0.0f, 0.0f, 0.0f, 1.0f)) << "a locked car black";
    EXPECT_NE(dynamic_cast<engine::UiMesh*>(shop->sliderImages[5].Get())->model.mesh, nullptr)
        << "every slot shows its car's model";
}

// Both blink limits are inclusive and count only the blinks of climbing pitch, not the closing
// flashes. A case with 0 and 0 therefore expects flashes alone.
struct LotteryCase {
    const char* name;
    std::vector<int> owned; // cars of the first page owned before the purchase
    int blinksMin, blinksMax;
};

class LotteryTest : public ShopTest, public ::testing::WithParamInterface<LotteryCase> {};

// The lottery lights locked cars of the page only, never the same one twice running, ends on the
// car it wins and climbs in pitch; with a single locked car it only flashes that one.
TEST_P(LotteryTest, UnlocksALockedCarOfThePageAfterItsBlinks) {
    const LotteryCase& c = GetParam();
    for (int car : c.owned) Unlock({car});
    OpenShop();
    // Taken before the purchase, because the win removes a car from the locked ones and the checks
    // below ask whether it was locked beforehand.
    const std::set<int> locked = LockedOnPage(0);
    // The price is 500, so 700 leaves the 200 expected right after the button call, before any
    // time has passed.
    GiveCoins(700);
    // Drops the sounds made while the shop opened, so that the counts below belong to the lottery.
    Audio().Clear();
    shop->ButtonBuyRandom();
    EXPECT_EQ(Wallet().coinsValue, 200) << "paid before the lottery starts";
    EXPECT_TRUE(shop->blockShopButtons);
    shop->ButtonSliderBack();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::shop)) << "no way out while it runs";
    StepSeconds(6.0);
    const int won = shop->lottery.carIDToUnlock;
    EXPECT_TRUE(locked.count(won)) << won;
    EXPECT_TRUE(shop->IsUnlocked(won));
    EXPECT_EQ(Store().GetInt(ShopManager::SwitchKey(won)), 1);
    EXPECT_TRUE(SwitchOf(won).switchEnabled);
    EXPECT_EQ(shop->sliderImages[static_cast<size_t>(won)]->color, engine::Color(1.0f));
    EXPECT_FALSE(shop->blockShopButtons);
    // Pitch tells the two kinds of blink apart. Climbing blinks start at 1.0 and gain 0.05 each,
    // so even the 29th reaches only 1.0 + 0.05 * 28 = 2.4, far from the 6.0 of a flash. The exact
    // comparison works because 6.0 has an exact float representation.
    std::vector<float> blinks;
    int flashes = 0;
    for (const auto& sound : Audio().Played()) {
        if (sound.clip != "lotteryBlink") continue;
        if (sound.pitch == 6.0f)
            ++flashes;
        else
            blinks.push_back(sound.pitch);
    }
    EXPECT_EQ(flashes, 3);
    const int count = static_cast<int>(blinks.size());
    EXPECT_GE(count, c.blinksMin);
    EXPECT_LE(count, c.blinksMax);
    // With one locked car there is no sequence to follow, and back() on an empty list of values
    // would be undefined.
    if (count == 0) return;
    EXPECT_EQ(count, shop->lottery.lotteryBlinks);
    // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(shop->lottery.lotteryValues.size(), blinks.size());
    EXPECT_EQ(shop->lottery.lotteryValues.back(), won);
    for (size_t j = 0; j < shop->lottery.lotteryValues.size(); ++j) {
        EXPECT_TRUE(locked.count(shop->lottery.lotteryValues[j]));
        if (j > 0) EXPECT_NE(shop->lottery.lotteryValues[j], shop->lottery.lotteryValues[j - 1]);
        EXPECT_NEAR(blinks[j], 1.0f + 0.05f * static_cast<float>(j), 1e-4f);
    }
}

// Car 0 is owned from the start and the first page ends with car 7. "fresh" thus leaves seven
// candidates and "two_locked" leaves 6 and 7, which must strictly alternate because no car may
// light twice running. "one_locked" leaves only 7.
INSTANTIATE_TEST_SUITE_P(Pages, LotteryTest,
                         ::testing::Values(LotteryCase{"fresh", {}, 20, 29},
                                           LotteryCase{"two_locked", {1, 2, 3, 4, 5}, 20, 29},
                                           LotteryCase{"one_locked", {1, 2, 3, 4, 5, 6}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing the game mid-lottery keeps the car that was paid for.
TEST_F(ShopTest, ALotteryCutShortStillKeepsTheWonCar) {
    OpenShop();
    GiveCoins(500);
    shop->ButtonBuyRandom();
    // Short enough to stop in the middle of the lottery; the assertion on the block flag confirms
    // that it is still running.
    StepSeconds(0.2);
    ASSERT_TRUE(shop->blockShopButtons);
    // The unlock and the payment must both be in the store already at this point, not written when
    // the animation ends.
    EXPECT_EQ(Store().GetInt(ShopManager::UnlockKey(shop->lottery.carIDToUnlock)), 1);
    EXPECT_EQ(Store().GetInt(CurrencyManager::coinsKey), 0);
}

TEST_F(ShopTest, APageWithEveryCarOwnedAndTheSpecialPageOfferNoUnlock) {
    Unlock({1, 2, 3, 4, 5, 6, 7});
    OpenShop();
    GiveCoins(5000);
    shop->UpdatePageMarker();
    EXPECT_EQ(shop->GetLockedCarsOnCurrentPage(), 0);
    EXPECT_FALSE(shop->unlockRandomButtonObject->activeSelf());
    ASSERT_NE(shop->specialPageNote.Get(), nullptr);
    EXPECT_FALSE(shop->specialPageNote->activeSelf()) << "a page of cars for coins says nothing of the daily bonus";
    // Calling the handler directly goes past the hidden button, so this checks that the handler
    // itself refuses the purchase.
    shop->ButtonBuyRandom();
    StepSeconds(1.0);
    EXPECT_EQ(Wallet().coinsValue, 5000) << "nothing to win, nothing paid";
    EXPECT_FALSE(shop->blockShopButtons);

    // Puts the slider at its far end without a drag. The refresh that follows works out the
    // current page from this factor.
    shop->slider.currentLerpFactor = 1.0f;
    shop->UpdatePageMarker();
    EXPECT_EQ(shop->currentShopPage, ShopManager::ShopPage::SPECIAL);
    EXPECT_EQ(shop->GetLockedCarsOnCurrentPage(), 0);
    EXPECT_FALSE(shop->unlockRandomButtonObject->activeSelf());
    EXPECT_TRUE(shop->specialPageNote->activeSelf()) << "where the buy button was, the page says where its cars come from";
}

TEST_F(ShopTest, ThePriceButtonFollowsTheWallet) {
    OpenShop();
    // One coin below the price, the highest balance that must still leave the button disabled.
    GiveCoins(499);
    shop->UpdatePageMarker();
    EXPECT_TRUE(shop->unlockRandomButtonObject->activeSelf());
    EXPECT_FALSE(shop->buyRandomButton->interactable);
    // Out of reach, the price and its caption stay readable, greyed.
    for (engine::Text* text : {shop->pageUnlockRandomButtonTxt.Get(), shop->pageUnlockRandomButtonLabelTxt.Get()}) {
        EXPECT_TRUE(text->entity().activeInHierarchy());
        EXPECT_LT(text->color.a, 1.0f);
    }
    EXPECT_EQ(shop->pageUnlockRandomButtonTxt->text, "500");
    EXPECT_FLOAT_EQ(shop->pageUnlockRandomCoinImage->color.a, 0.4f);
    EXPECT_TRUE(shop->videoForCoinsButtonShine->activeSelf());
    ASSERT_NE(shop->buyRandomButtonScaleAnim.Get(), nullptr);
    EXPECT_FALSE(shop->buyRandomButtonScaleAnim->enabled()) << "no pulse while the price is out of reach";
    EXPECT_EQ(shop->buyRandomButton->transform().localScale(), engine::Vector3(1.0f));

    EXPECT_FLOAT_EQ(shop->videoForCoinsButtonImage->color.a, 0.5f) << "no video ready yet";
    // A watched video pays 300 coins through the ads facade.
    SDK::instance->hasVideo = true;
    shop->UpdatePageMarker();
    EXPECT_FLOAT_EQ(shop->videoForCoinsButtonImage->color.a, 1.0f);
    // Watching and being paid are two steps: the button only notes which reward is awaited, and
    // the coins arrive when the reward is reported. 499 + 300 = 799 then covers the price, and the
    // button must become usable without another call to UpdatePageMarker.
    shop->ButtonWatchAd();
    EXPECT_EQ(SDK::instance->WatchVideo, SDK::rewardShopCoins);
    SDK::instance->RewardVideo("1");
    EXPECT_EQ(Wallet().coinsValue, 799);
    EXPECT_TRUE(shop->buyRandomButton->interactable);
    EXPECT_EQ(shop->pageUnlockRandomButtonTxt->color, engine::Color(1.0f));
    EXPECT_EQ(shop->pageUnlockRandomButtonTxt->text, "500");
    EXPECT_FALSE(shop->videoForCoinsButtonShine->activeSelf());
    EXPECT_TRUE(shop->buyRandomButtonScaleAnim->enabled());
    StepSeconds(0.5); // breathing: half way down to 0.9
    EXPECT_LT(shop->buyRandomButton->transform().localScale().x, 0.97f);
    // A restart would put the scale back to 1.0 and fail the check below, as no time passes
    // between the two.
    shop->UpdatePageMarker(); // a second refresh does not restart the breath
    EXPECT_LT(shop->buyRandomButton->transform().localScale().x, 0.97f);
}

TEST_F(ShopTest, TheRandomUnlockShineSweepsAcrossItsButton) {
    OpenShop();
    GiveCoins(600);
    shop->UpdatePageMarker();
    auto* shine = shop->buyRandomButtonShine->GetComponent<ButtonShine>();
    ASSERT_NE(shine, nullptr);
    engine::Transform& stripe = *shine->trans;
    std::vector<float> xs;
    // Samples the stripe on each of 180 frames. The lowest and highest x must equal the two end
    // positions, so the sweep has to reach both ends and may not overshoot either.
    for (int frame = 0; frame < 60 * 3; ++frame) {
        Step();
        xs.push_back(stripe.localPosition().x);
    }
    const auto [low, high] = std::minmax_element(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(*low, shine->pos0.x);
    EXPECT_FLOAT_EQ(*high, shine->pos1.x);
    EXPECT_LT(shine->pos0.x, -200.0f) << "from one side of the button to the other";
    EXPECT_GT(shine->pos1.x, 200.0f);
}

TEST_F(ShopTest, SwitchingOffTheOnlyEnabledCarTurnsItBackOn) {
    OpenShop();
    shop->Button_ItemOnSlider(0);
    // The switch does go off first and comes back later: still off after 0.1 seconds, on again by
    // 0.3. Merging the two steps would hide the first state.
    StepSeconds(0.1);
    EXPECT_FALSE(SwitchOf(0).switchEnabled);
    StepSeconds(0.2);
    EXPECT_TRUE(SwitchOf(0).switchEnabled);
    // The second argument is the default, so a missing key also counts as on; only a stored 0
    // would fail here.
    EXPECT_EQ(Store().GetInt(ShopManager::SwitchKey(0), 1), 1) << "the store agrees with the switch";
}

// Car 1's choice is stored like every other car's, so it holds after a restart.
TEST_F(ShopTest, EveryCarsSwitchIsStoredCarOneToo) {
    Unlock({1, 2});
    OpenShop();
    for (int car : {1, 2}) {
        shop->Button_ItemOnSlider(car);
        // With a default of 1, reading 0 proves that the switch was really written for this car.
        EXPECT_EQ(Store().GetInt(ShopManager::SwitchKey(car), 1), 0) << car;
    }
    shop->Hide();
    StepSeconds(0.5);
    // Cars 1 and 2 are owned but switched off, which leaves car 0 as the only body the launcher
    // can use.
    for (Car* car : CarsCannon::Instance()->carsBufor) {
        ASSERT_NE(car->enabledBody, nullptr);
        EXPECT_EQ(car->enabledBody, car->carBodys[0]) << "only car 0 is switched on";
    }

}

TEST_F(ShopTest, AStoredSwitchIsReadBackAtStart) {
    Unlock({1, 2});
    // Has to be stored before the shop opens. Car 2 gets no such entry and shows that one car's
    // choice does not spill over to another.
    Store().SetInt(ShopManager::SwitchKey(1), 0);
    OpenShop();
    EXPECT_FALSE(SwitchOf(1).switchEnabled) << "car 1's choice survived the restart";
    EXPECT_TRUE(SwitchOf(2).switchEnabled);
}

struct DragCase {
    const char* name;
    float pixels; // along x; the row follows the finger
    int page;     // where it comes to rest
};

class SliderTest : public ShopTest, public ::testing::WithParamInterface<DragCase> {};

// Released, the row snaps to the page nearest to where it was left, also after a drag past an end.
TEST_P(SliderTest, SnapsToTheNearestPageOnRelease) {
    OpenShop();
    const DragCase& c = GetParam();
    engine::Vector2 at{540.0f, 980.0f}; // between the two columns of slots: on no button
    world.input().ReportPointer(true, at);
    // The press gets a frame of its own before the pointer moves, so that the drag starts from a
    // known point.
    Step();
    // Spreads the drag over ten frames: -400 pixels becomes ten moves of -40.
    for (int i = 0; i < 10; ++i) {
        at.x += c.pixels / 10.0f;
        world.input().ReportPointer(true, at);
        Step();
    }
    world.input().ReportPointer(false, at);
    StepSeconds(1.5);
    EXPECT_EQ(static_cast<int>(shop->currentShopPage), c.page);
    EXPECT_NEAR(shop->slider.currentLerpFactor, shop->slider.pageFactors[static_cast<size_t>(c.page)], 0.002f);
    const engine::Vector3 rest = shop->slider.positions[static_cast<size_t>(c.page)];
    EXPECT_NEAR(shop->slider.trans->localPosition().x, rest.x, 3.0f);
    EXPECT_EQ(shop->pageLabelTxt->text, shop->carScelect[static_cast<size_t>(c.page)]);
    EXPECT_TRUE(shop->pageIndicators[static_cast<size_t>(c.page)]->activeSelf());
}

// A negative drag leads to later pages. The turning point lies between 200 and 400 pixels, and the
// last two cases run past an end and must come to rest on page 3 and page 0.
INSTANTIATE_TEST_SUITE_P(Drags, SliderTest,
                         ::testing::Values(DragCase{"short_drag_stays", -200.0f, 0}, DragCase{"past_half_a_page", -400.0f, 1},
                                           DragCase{"two_pages", -1100.0f, 2}, DragCase{"past_the_last", -2600.0f, 3},
                                           DragCase{"past_the_first", 300.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, TheBackKeyClosesTheShopButNotDuringALottery) {
    StepSeconds(2.0);
    ASSERT_TRUE(boards->CurrentBoardIs(Board::mainMenu));
    shop->Show();
    StepSeconds(0.5);
    GiveCoins(500);
    shop->ButtonBuyRandom();
    // A complete press and release during the lottery, which must leave the shop open.
    world.input().ReportKey(engine::KeyCode::escape, true);
    Step();
    world.input().ReportKey(engine::KeyCode::escape, false);
    Step();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::shop));
    StepSeconds(6.0);
    world.input().ReportKey(engine::KeyCode::escape, true);
    Step();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::shop)) << "the release is the press";
    world.input().ReportKey(engine::KeyCode::escape, false);
    Step();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::mainMenu)) << "back where the shop was opened from";
    EXPECT_FALSE(shop->enabled());
    // Gives the main menu one more frame in which it could take the same key release as its own.
    Step();
    EXPECT_FALSE(world.quitRequested()) << "the press that closed the shop does not quit the game";
}

} // namespace
} // namespace Tarvik::testing
