#include "tests/game/meta/MetaWorld.h"

#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "game/widgets/GuiSwitch.h"

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

class ShopThroughTapsTest : public MetaWorld {};

// A player's visit from the main menu, by taps only: open the shop, pay for a car, switch the
// first car off, leave; the launcher then dresses its cars in the won body alone.
TEST_F(ShopThroughTapsTest, OpenBuySwitchOffLeave) {
    StepSeconds(2.0);
    ASSERT_TRUE(boards->CurrentBoardIs(Board::mainMenu));
    GiveCoins(650);
    Tap("ShopButton");
    EXPECT_TRUE(boards->CurrentBoardIs(Board::shop));
    EXPECT_FALSE(game->gameIsRunning) << "the shop button is no tap to play";
    StepSeconds(0.5);

    Tap("BuyRandom");
    EXPECT_TRUE(shop->blockShopButtons);
    StepSeconds(6.0);
    const int won = shop->lottery.carIDToUnlock;
    ASSERT_GT(won, 0);
    ASSERT_LT(won, 8);
    EXPECT_EQ(Wallet().coinsValue, 150);
    EXPECT_EQ(Store().GetInt(CurrencyManager::coinsKey), 150);
    EXPECT_EQ(shop->shopButtonTexts[0]->text, "2/30");
    StepSeconds(0.5); // the controls slide back in

    TapSlot(0);
    StepSeconds(0.5);
    EXPECT_FALSE(shop->shopSwitches[0]->switchEnabled);
    EXPECT_EQ(Store().GetInt(ShopManager::SwitchKey(0), 1), 0);

    Tap("Back");
    EXPECT_TRUE(boards->CurrentBoardIs(Board::mainMenu));
    EXPECT_EQ(Store().GetInt(ShopManager::UnlockKey(won)), 1);
    EXPECT_EQ(Store().GetInt(ShopManager::SwitchKey(won)), 1);
    for (Car* car : CarsCannon::Instance()->carsBufor)
        EXPECT_EQ(car->enabledBody, car->carBodys[static_cast<size_t>(won)]) << "only the won car is on";
}

} // namespace
} // namespace Tarvik::testing
