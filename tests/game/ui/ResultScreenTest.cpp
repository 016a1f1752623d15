#include "tests/game/ui/RunScreensWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "game/scoring/PointsManager.h"
#include "game/ui/ResultScreenAnim.h"
#include "game/meta/ShopManager.h"

#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

class ResultScreenTest : public RunScreensWorld {
protected:
    ResultScreenAnim& CountUp() { return *result->resultScreenAnim; }

    // A won run with these figures; the result screen comes up 0.1 s after the win.
    void Win(int parked, int misses, int coins) {
        FinishLoad();
        StartRun();
        // The figures go in after StartRun and right before the win, so that they alone decide the
        // outcome of the count.
        cannon->parkedCars = parked;
        currency->currentMisses = misses;
        currency->currentCoins = coins;
        ResetPoints();
        game->GameWin();
        // Cars still on the road would pick up more coins; the screens run on real time all the same.
        world.clock().SetTimeScale(0.0f);
        StepSeconds(0.2);
        ASSERT_TRUE(boards->CurrentBoardIs(Board::resultScreen));
    }

    std::vector<engine::PlayedSound> ScoreUps() {
        std::vector<engine::PlayedSound> out;
        for (const engine::PlayedSound& sound : Audio().Played())
            if (sound.clip == "scoreUp") out.push_back(sound);
        return out;
    }

    engine::SettingsStore& Store() { return engine::SettingsStore::In(world); }
    // The count-up adds to the level's points; these runs made none of their own.
    void ResetPoints() {
        if (PointsManager* counter = PointsManager::Instance()) counter->points = 0;
    }
};

TEST_F(ResultScreenTest, CountUpAddsTenAtATimeWithARisingToneAndKeepsTheBestScore) {
    Win(23, 4, 37);
    EXPECT_EQ(result->levelTxt->text, "关卡 1");
    EXPECT_EQ(result->carsCountTxt->text, std::to_string(Layout()->GetCarsAmountInAllPlatform()));
    EXPECT_EQ(result->nearMissesCountTxt->text, "4");
    EXPECT_EQ(CountUp().coinsTxt->text, "37");

    std::vector<std::string> scores;
    for (int i = 0; i < 60 * 4; ++i) {
        Step();
        const std::string& now = CountUp().scoreTxt->text;
        // Keeps a text when it differs from the one before, which turns 240 frames into the
        // sequence of scores.
        if (scores.empty() || scores.back() != now) scores.push_back(now);
    }
    // Cars come first, then misses, then coins, each in tens with a last smaller step: 23 is 10 +
    // 10 + 3, then 4, then 37 is 10 + 10 + 10 + 7. That makes 64 in 8 steps, and one sound per
    // step.
    EXPECT_EQ(scores, (std::vector<std::string>{"0", "10", "20", "23", "27", "37", "47", "57", "64"}));

    const std::vector<engine::PlayedSound> ups = ScoreUps();
    ASSERT_EQ(ups.size(), 8u);
    for (size_t i = 0; i < ups.size(); ++i) {
        EXPECT_NEAR(ups[i].pitch, 0.9f + 0.0075f * static_cast<float>(i), 1e-4f) << "step " << i;
        EXPECT_FLOAT_EQ(ups[i].volume, 0.5f);
        if (i > 0) EXPECT_NEAR(ups[i].time - ups[i - 1].time, 0.05, 0.02) << "step " << i;
    }
    EXPECT_NEAR(ups.back().pitch, 0.9525f, 1e-4f);
    EXPECT_EQ(Store().GetInt("BestScore"), 64);
    EXPECT_TRUE(CountUp().bestScoreAnim->show) << "a new best shows the badge";
    EXPECT_FALSE(CountUp().addingPoints);
}

TEST_F(ResultScreenTest, TheBadgeShowsOnlyForABetterScore) {
    struct Case {
        const char* name;
        int stored;
        int expectedStored;
        bool badge;
    } cases[] = {
        {"better than stored", 10, 64, true},
        {"equal to stored", 64, 64, false},
        {"below stored", 100, 100, false},
    };
    Win(23, 4, 37);
    StepSeconds(3.0);
    for (const Case& c : cases) {
        Store().SetInt("BestScore", c.stored);
        // Left at 64 by the previous pass, the points would reach 128 this time and beat every
        // stored score.
        ResetPoints();
        CountUp().StartRoutine(CountUp().ShowAnimCor());
        StepSeconds(1.0);
        EXPECT_EQ(Store().GetInt("BestScore"), c.expectedStored) << c.name;
        // The first case leaves the badge up, so the later ones also prove that a new count-up
        // takes it down.
        EXPECT_EQ(CountUp().bestScoreAnim->show, c.badge) << c.name;
    }
}

TEST_F(ResultScreenTest, NextDuringTheCountUpFinishesItAtOnceWithoutBadgeOrOffer) {
    SetVideoReady(true);
    Win(23, 4, 37);
    StepSeconds(1.4); // the count-up has begun
    // Also the index of the first sound after the press, which is compared with the last one
    // below.
    const size_t before = ScoreUps().size();
    ASSERT_GE(before, 1u);
    ASSERT_LT(before, 8u);
    result->Button_HideResultScreen();
    Step(4); // the step under way ends its wait
    EXPECT_EQ(ScoreUps().size(), 8u) << "the remaining steps all sound in one frame";
    EXPECT_EQ(ScoreUps().back().time, ScoreUps()[before].time);
    EXPECT_EQ(CountUp().scoreTxt->text, "64");
    EXPECT_EQ(Store().GetInt("BestScore"), 64);
    // 64 is stored as the best and a video is ready, yet leaving early drops both the badge and
    // the offer.
    EXPECT_FALSE(CountUp().bestScoreAnim->show);
    EXPECT_FALSE(result->showDoubleCoinsObject->show);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::loadingScreen));
    StepSeconds(0.8);
    FinishLoad();
    EXPECT_EQ(LevelManager::currentLevelID(), 1) << "the next level";
}

TEST_F(ResultScreenTest, DoubleCoinsOfferAtLeast300PaidByAWatchedVideo) {
    struct Case {
        int runCoins;
        int offered;
    } cases[] = {{120, 300}, {450, 450}};
    FinishLoad();
    SetVideoReady(true);
    for (const Case& c : cases) {
        // The previous case left the result screen up; going back to gameplay makes the next
        // ShowBoard a real change of board.
        if (boards->CurrentBoardIs(Board::resultScreen)) {
            boards->ShowBoard(Board::gameplay);
            Step();
        }
        currency->currentCoins = c.runCoins;
        boards->ShowBoard(Board::resultScreen);
        EXPECT_EQ(result->doubleCoinsButtonValue, c.offered);
        EXPECT_EQ(result->doubleCoinsButtonValueTxt->text, "+" + std::to_string(c.offered));
        EXPECT_TRUE(CountUp().showDoubleCoins);
    }

    // A whole win: the offer slides in after the count-up, and a watched video pays it.
    boards->ShowBoard(Board::gameplay);
    Step();
    Win(5, 0, 120);
    StepSeconds(2.5);
    ASSERT_TRUE(IsUp(result->showDoubleCoinsObject.Get()));
    // Read before the press, so the later difference is the payment of 300, not the 120 coins of
    // the run.
    const int total = currency->coinsValue;
    PressOnScreen(*result->showDoubleCoinsObject);
    EXPECT_EQ(host->CountSends(5), 1);
    SDK::instance->RewardVideo("0"); // closed early: nothing
    EXPECT_EQ(currency->coinsValue, total);
    SDK::instance->RewardVideo("1");
    Step();
    EXPECT_EQ(currency->coinsValue, total + 300);
    EXPECT_FALSE(result->showDoubleCoinsObject->show);
}

// With a car affordable the element that says so shows that car (the next one the shop prices),
// and it leads there: it is a button that opens the shop.
TEST_F(ResultScreenTest, TheNewCarNoticeShowsTheCarItSpeaksOf) {
    FinishLoad();
    StepSeconds(2.0); // start-up over: the main menu is up
    currency->coinsValue = 5000;
    boards->ShowBoard(Board::resultScreen);
    StepSeconds(1.0);
    ASSERT_TRUE(result->newItemObject->show);
    ShopManager* shop = ShopManager::Instance();
    const engine::UiMesh::Model car = shop->GetItemSprite(1); // car 0 is owned from the start
    EXPECT_NE(result->newItemImage->model.mesh, nullptr) << "not an empty picture";
    EXPECT_EQ(result->newItemImage->model.mesh, car.mesh);
    engine::Button* button = result->newItemObject->entity().GetComponentInChildren<engine::Button>();
    ASSERT_NE(button, nullptr);
    int shopAsked = 0;
    game->OnShowShop.Join([&] { ++shopAsked; });
    button->onClick.Raise();
    EXPECT_EQ(shopAsked, 1);
}

// The shop opened during the count-up: the win's double-coins offer and its interstitial wait for
// the player's return instead of being lost behind the shop.
TEST_F(ResultScreenTest, TheOfferOfACountUpEndedBehindTheShopShowsOnTheWayBack) {
    FinishLoad();
    SetVideoReady(true);
    host->SetBool("getIntersFlag", true);
    Win(5, 0, 120);
    game->ButtonShowShop();
    StepSeconds(0.2);
    ASSERT_TRUE(boards->CurrentBoardIs(Board::shop));
    StepSeconds(4.0); // the count-up ends behind the shop
    EXPECT_FALSE(result->showDoubleCoinsObject->show);
    EXPECT_EQ(host->CountSends(3), 0) << "no interstitial over the shop";

    game->OnBackOnBoard.Raise(Board::shop);
    StepSeconds(0.5);
    ASSERT_TRUE(boards->CurrentBoardIs(Board::resultScreen));
    EXPECT_TRUE(result->showDoubleCoinsObject->show) << "the offer is still there";
    world.clock().SetTimeScale(1.0f); // the facade's wait runs on game time
    result->Button_HideResultScreen();
    StepSeconds(1.0);
    EXPECT_EQ(host->CountSends(3), 1) << "the win's interstitial on the way to the next level";
}

} // namespace
} // namespace Tarvik::testing
