/*
 * Checks coins from layout to pick-up in the loaded main scene: where they lie, which platforms
 * show theirs, what a pick-up pays and how it sounds, and how the pool of 100 hands them out. Some
 * tests shoot cars and let them drive over the road; others place a loose coin and call its
 * trigger directly with a car's collider, so value, caption and pitch can be checked exactly. The
 * last tests check the share of parking places that get a coin, first as plain arithmetic and then
 * on whole levels.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "content/MainScene.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/cars/Car.h"
#include "game/cars/CarBody.h"
#include "game/cars/CarsCannon.h"
#include "game/autoplay/LayoutReport.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CoinsController.h"
#include "game/scoring/CurrencyManager.h"
#include "game/track/Parking.h"

#include <cmath>
#include <vector>

namespace Tarvik::testing {
namespace {

using Spot = CoinsController::Spot;

// The real main scene with a level loaded and its coins laid out.
class CoinsTest : public MainSceneWorld {
protected:
    explicit CoinsTest(int level = 0) : MainSceneWorld(level) {
        // The row of quick pick-ups is shared by every coin in the process: one left by another
        // world's run would make this world's first pick-up look quick.
        Coin::coinSoundPitch = 1.0f;
        Coin::lastPickupTime = 0.0f;
        Coin::pickupStreak = 0;
        FinishLoad();
        coins = CoinsController::Instance();
        currency = CurrencyManager::Instance();
    }
    // The cast relies on the test world using the recording backend.
    engine::RecordingAudioBackend& Audio() {
        return static_cast<engine::RecordingAudioBackend&>(engine::AudioBackend::In(world));
    }
    std::vector<float> CoinPitches() {
        std::vector<float> pitches;
        // Keeps the order of playing and drops other clips, so the list holds one pitch per coin
        // sound.
        for (const engine::PlayedSound& sound : Audio().Played())
            if (sound.clip == "coin") pitches.push_back(sound.pitch);
        return pitches;
    }
    // A coin laid out far from the level, where no car passes.
    Coin& LooseCoin(bool ten) {
        // Takes the pool's next coin, which may be one already laid out on the level, and moves
        // it.
        Coin& coin = *coins->GetCoin();
        coin.Init(engine::Vector3{500.0f, 0.0f, 500.0f}, 0.0f, ten, 0);
        return coin;
    }
    // Switches on the first car of the pool without shooting it, so pick-ups come from the test's
    // own trigger calls.
    Car& LaunchedCar() {
        Car& car = *CarsCannon::Instance()->carsBufor.at(0);
        car.SetEnabled(true);
        return car;
    }

    CoinsController* coins = nullptr;
    CurrencyManager* currency = nullptr;
};

TEST_F(CoinsTest, TheLevelsCoinsLieOnCoinPlacesLotsAndTrainsAndOnlyTheNearPlatformsShow) {
    ASSERT_EQ(coins->coinsBufor.size(), 100u);
    int coinPlaces = 0;
    for (const CoinsController::LaidCoin& laid : coins->laidCoins)
        if (laid.on == Spot::coinPlace) ++coinPlaces;
    EXPECT_EQ(coinPlaces, 15) << "five on each platform but the last";
    int checked = 0;
    for (Coin* coin : coins->coinsBufor) {
        // Pool coins that were not laid out have no meaningful chunk and are skipped.
        if (!coin->used) continue;
        ++checked;
        EXPECT_EQ(coin->entity().activeSelf(), coin->chunkID <= 1) << "chunk " << coin->chunkID;
    }
    // Without the count, a level with no coins would pass the loop above unchecked.
    EXPECT_GT(checked, 0) << "the level laid out no coins";
    // The visible pair moves on by one platform, from chunks 0 and 1 to 1 and 2.
    coins->EnableCoins(2);
    coins->DisableCoins(0);
    checked = 0;
    for (Coin* coin : coins->coinsBufor) {
        if (!coin->used) continue;
        ++checked;
        EXPECT_EQ(coin->entity().activeSelf(), coin->chunkID == 1 || coin->chunkID == 2);
    }
    EXPECT_GT(checked, 0);
}

// Clearing the first platform switches on the coins two platforms ahead as the cars leave, and
// those of the cleared platform off once the transit is over.
TEST_F(CoinsTest, TheTransitSwitchesCoinsOnAheadAndOffBehind) {
    // Counts the chunk's coins that are switched on, while the next helper counts them whether on
    // or off. Both add the condition itself, which is worth 1 or 0.
    auto active = [this](int chunk) {
        int on = 0;
        for (Coin* coin : coins->coinsBufor) on += coin->used && coin->chunkID == chunk && coin->entity().activeSelf();
        return on;
    };
    auto laid = [this](int chunk) {
        int count = 0;
        for (Coin* coin : coins->coinsBufor) count += coin->used && coin->chunkID == chunk;
        return count;
    };
    ASSERT_GT(laid(2), 0);
    EXPECT_EQ(active(2), 0);
    game->LevelStartRun();
    CarsCannon* cannon = CarsCannon::Instance();
    // Shoots every 30 frames until the chunk changes, and gives up after 600 frames, which is 20
    // shots at most, so a platform that never clears fails the test instead of hanging it.
    for (int i = 0; i < 600 && LevelManager::currentLevelChunkID == 0; ++i) {
        if (i % 30 == 0) cannon->ShootCar();
        Step();
    }
    ASSERT_EQ(LevelManager::currentLevelChunkID, 1);
    // Checked as soon as the chunk has changed, before the transit is waited out: by now every
    // coin of chunk 2 must be on.
    EXPECT_EQ(active(2), laid(2));
    StepSeconds(3.0);
    EXPECT_FALSE(game->transitionToAnotherPlatform);
    EXPECT_EQ(active(0), 0);
}

TEST_F(CoinsTest, ALaunchedCarDrivingOverTheRoadCollectsItsCoins) {
    game->LevelStartRun();
    CarsCannon::Instance()->ShootCar();
    // Time for the car to drive along the road and meet coins through real physics; how many it
    // takes is left open, so only the sign is checked.
    StepSeconds(4.0);
    EXPECT_GT(currency->currentCoins, 0);
    EXPECT_EQ(currency->coinsValue, currency->currentCoins);
    EXPECT_FALSE(CoinPitches().empty());
}

TEST_F(CoinsTest, ATenCoinCountsTheCarsMultiplierAndItsCaptionRisesAndFades) {
    Car& car = LaunchedCar();
    // Every body gets the same multiplier, so the result does not depend on which one the car
    // uses: 10 times 3 is 30.
    for (CarBody* body : car.carBodys) body->myCoinMultiplier = 3;
    Coin& coin = LooseCoin(true);
    coin.OnTriggerEnter(*car.carCollider);
    EXPECT_EQ(currency->coinsValue, 30);
    EXPECT_EQ(currency->currentCoins, 30);
    EXPECT_EQ(coin.txtMesh->text, "+30");
    EXPECT_FALSE(coin.used);
    EXPECT_FALSE(coin.coll->enabled()) << "no second pick-up";
    // The white mesh takes the place of the coloured one for the flash and starts at full alpha.
    EXPECT_TRUE(coin.x10WhiteFbxMesh->enabled());
    EXPECT_FALSE(coin.x10FbxMesh->enabled());
    EXPECT_FLOAT_EQ(coin.whiteMeshMaterial->color().a, 1.0f);

    // A second touch of the same coin must pay nothing, even when the trigger is called directly
    // and the disabled collider cannot stop it.
    coin.OnTriggerEnter(*car.carCollider);
    EXPECT_EQ(currency->coinsValue, 30);

    // Read before time passes, as the rise is measured from here.
    const float start = coin.txtTrans->position().y;
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(coin.whiteMeshMaterial->color().a, 0.0f) << "flash over after a third of a second";
    EXPECT_GT(coin.txtTrans->position().y, start + 5.0f);
    // Two seconds after the pick-up the coin is inactive and its caption empty, ready to be handed
    // out again.
    StepSeconds(1.5);
    EXPECT_FALSE(coin.entity().activeSelf());
    EXPECT_TRUE(coin.txtMesh->text.empty());
}

TEST_F(CoinsTest, AParkedCarCollectsNothing) {
    Car& car = LaunchedCar();
    car.SetEnabled(false);
    Coin& coin = LooseCoin(false);
    coin.OnTriggerEnter(*car.carCollider);
    EXPECT_EQ(currency->coinsValue, 0);
    // Still marked as used means the coin stays in place for another car.
    EXPECT_TRUE(coin.used);
}

TEST_F(CoinsTest, ThePitchClimbsWhilePickUpsFollowQuicklyAndFallsBackAfterAPause) {
    Car& car = LaunchedCar();
    Audio().Clear();
    // A pause before the first pick-up, so that it starts a new row at pitch 1.
    StepSeconds(0.5);
    // Each quick pick-up adds 0.0025 to the pitch: 1, 1.0025, 1.005. The gap of 0.1 s is short
    // enough to keep the row going.
    for (int i = 0; i < 3; ++i) {
        LooseCoin(false).OnTriggerEnter(*car.carCollider);
        StepSeconds(0.1);
    }
    // Together with the loop's closing 0.1 s this makes a pause of 0.3 s since the third pick-up,
    // long enough to end the row.
    StepSeconds(0.2);
    LooseCoin(false).OnTriggerEnter(*car.carCollider);
    const std::vector<float> pitches = CoinPitches();
    ASSERT_EQ(pitches.size(), 4u);
    EXPECT_FLOAT_EQ(pitches[0], 1.0f);
    EXPECT_FLOAT_EQ(pitches[1], 1.0025f);
    EXPECT_FLOAT_EQ(pitches[2], 1.005f);
    EXPECT_FLOAT_EQ(pitches[3], 1.0f) << "0.2 s after the last pick-up the ramp starts again";
    EXPECT_FLOAT_EQ(Audio().Played().back().volume, 0.66f);
}

TEST_F(CoinsTest, ThePoolHandsCoinsOutInTurnAndALevelNeedingMoreMovesTheEarliest) {
    // Laying out the level has already moved the index, so it is set back to start at the pool's
    // first coin.
    coins->buforIndex = 0;
    std::vector<Coin*> handed;
    for (int i = 0; i < 101; ++i) handed.push_back(coins->GetCoin());
    EXPECT_EQ(handed[100], handed[0]);
    EXPECT_NE(handed[99], handed[0]);

    // Set back again so that turn i gives the same coin as handed[i].
    coins->buforIndex = 0;
    // The first coin is placed at x = 0 and then, on turn 101, at x = 100, while the second keeps
    // x = 1.
    for (int i = 0; i < 101; ++i) coins->GetCoin()->Init(engine::Vector3{static_cast<float>(i), 0.0f, 0.0f}, 0.0f, false, 0);
    EXPECT_EQ(handed[0]->transform().position().x, 100.0f) << "the first coin went on to the 101st place";
    EXPECT_EQ(handed[1]->transform().position().x, 1.0f);
}

TEST_F(CoinsTest, TheLayoutReportListsEachPlatformsCoinsInLayoutOrder) {
    const nlohmann::json report = LayoutReport::Describe(*Layout(), 0);
    size_t listed = 0;
    for (const auto& platform : report["platforms"]) {
        for (const auto& coin : platform["coins"]) {
            EXPECT_TRUE(coin["value"] == 1 || coin["value"] == 10);
            EXPECT_TRUE(coin["on"] == "coinPlace" || coin["on"] == "lot" || coin["on"] == "train");
        }
        listed += platform["coins"].size();
    }
    // The total over all platforms has to match what was laid out, so the report neither drops nor
    // repeats a coin.
    EXPECT_EQ(listed, coins->laidCoins.size());
    // The first platform's list opens with a coin place, so that kind is laid out before its lots
    // and trains.
    EXPECT_EQ(report["platforms"][0]["coins"][0], (nlohmann::json{{"value", 1}, {"on", "coinPlace"}}));
}

// The share of parking places that get a coin, by level, rounded halves to even.
TEST(CoinShareTest, TwentyActivePlacesGetTheLevelsShare) {
    struct Row {
        int level;
        int coins;
    };
    // Out of 20 places this means a share of 0.2 at level 5, 0.3 at 10 and 19, 0.4 at 25, and 0.5
    // at 30 and 45, so the share rises in steps and stays at a half between the last two.
    for (const Row& row : {Row{5, 4}, Row{10, 6}, Row{19, 6}, Row{25, 8}, Row{30, 10}, Row{45, 10}})
        EXPECT_EQ(CoinsController::ParkingCoinsCount(20, row.level), row.coins) << "level " << row.level;
    // At level 30 the share is a half, so odd numbers of places fall exactly between two counts
    // and show the rounding.
    EXPECT_EQ(CoinsController::ParkingCoinsCount(5, 30), 2) << "2.5 goes to the even 2";
    EXPECT_EQ(CoinsController::ParkingCoinsCount(7, 30), 4) << "3.5 goes to the even 4";
}

// Whole levels as they load: the parking coins follow the share, chunk 0's lot never holds a
// ten-coin, trains carry only ten-coins and coin places only one-coins.
TEST(CoinLayoutTest, LoadedLevelsFollowTheShareAndTheCoinKinds) {
    for (int level : {0, 7, 12, 25, 33, 44}) {
        SCOPED_TRACE(level);
        engine::World world;
        // Opened before loading, so errors logged while the level is built are caught too.
        engine::LogCapture log;
        // The level is stored from the callback because it has to be there when the scene reads
        // it.
        content::LoadMainScene(world, [level](engine::World& w) { engine::SettingsStore::In(w).SetInt(LevelManager::levelKey, level); });
        LevelManager* levels = world.FindObjectOfType<LevelManager>();
        // Loading runs over several frames; the limit of 600 keeps a level that never loads from
        // looping forever.
        for (int i = 0; i < 600 && !levels->isLevelLoaded; ++i) world.Step(1.0 / 60.0);
        ASSERT_TRUE(levels->isLevelLoaded);
        const ScenePrefabsManager* layout = world.FindObjectOfType<ScenePrefabsManager>();
        const CoinsController* coins = world.FindObjectOfType<CoinsController>();
        ASSERT_TRUE(layout && coins);
        // The error is allowed exactly as often as the layout has surplus trains, so one too many
        // or too few fails.
        EXPECT_EQ(log.AcceptError("[Kelvo] wd exp (trainCountOnRails)"), SurplusTrains(*layout));
        int places = 0;
        // Sums the places of all platforms, because the share is taken from the level's total and
        // not platform by platform.
        for (const auto& platform : layout->levelPlatforms)
            places += static_cast<int>(platform->parking->currentParkingPlacesTrans.size());
        ASSERT_GT(places, 0);
        int lotCoins = 0;
        for (const CoinsController::LaidCoin& laid : coins->laidCoins) {
            if (laid.on == Spot::lot) ++lotCoins;
            if (laid.on == Spot::lot && laid.chunkID == 0) {
                EXPECT_FALSE(laid.x10);
            }
            if (laid.on == Spot::train) {
                EXPECT_TRUE(laid.x10);
            }
            if (laid.on == Spot::coinPlace) {
                EXPECT_FALSE(laid.x10);
            }
        }
        // In the default rounding mode nearbyint sends halves to the even number, as the count
        // under test does; std::round would send 2.5 to 3 and disagree.
        EXPECT_EQ(lotCoins, static_cast<int>(std::nearbyint(places * CoinsController::CoinShare(level))));
    }
}

} // namespace
} // namespace Tarvik::testing
