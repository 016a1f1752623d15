/*
 * Exercises CurrencyManager in a loaded main scene and compares four views of the same coins: the
 * total in its field, the current run's own count, the value in the settings store and the texts
 * on the boards. The fixture joins OnCoinsChange once loading is done, so the recorded totals can
 * be checked against the fields after each call. Adding and spending write the store at once, but
 * a flush comes either with the next frame or, for coins earned outside a run, inside the call
 * itself. Tests that count saves therefore depend on where they step a frame.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "content/MainScene.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/ui/Text.h"
#include "game/scoring/CoinsDisplay.h"
#include "game/scoring/CurrencyManager.h"

#include <limits>
#include <vector>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

class CurrencyTest : public MainSceneWorld {
protected:
    CurrencyTest() {
        FinishLoad();
        currency = CurrencyManager::Instance();
        currency->OnCoinsChange.Join([this](int total) { raised.push_back(total); });
    }
    engine::MemorySettingsStore& Store() {
        // The cast is unchecked: it relies on this world's store being the in-memory one, which is
        // what offers SaveCount().
        return static_cast<engine::MemorySettingsStore&>(engine::SettingsStore::In(world));
    }
    // The default of -1 tells a key that was never written from a saved total of 0.
    int Saved() { return Store().GetInt(CurrencyManager::coinsKey, -1); }
    // Every coin total on the screens, each shown once so that it has started.
    std::vector<std::string> Displays() {
        // One frame after the last board is enough for all four. The texts come back in the order
        // of the world's entities, not in the order of the boards.
        for (Board board : {Board::mainMenu, Board::gameplay, Board::shop, Board::resultScreen}) boards->ShowBoard(board);
        Step();
        std::vector<std::string> shown;
        for (const auto& entity : world.Entities())
            if (entity->GetComponent<CoinsDisplay>()) shown.push_back(entity->GetComponent<engine::Text>()->text);
        return shown;
    }

    CurrencyManager* currency = nullptr;
    std::vector<int> raised;
};

TEST_F(CurrencyTest, WithNoSaveTheTotalIsZeroOnEveryDisplay) {
    EXPECT_EQ(currency->coinsValue, 0);
    const std::vector<std::string> shown = Displays();
    ASSERT_EQ(shown.size(), 4u) << "the main menu's, the gameplay board's, the shop's and the result screen's";
    for (const std::string& text : shown) EXPECT_EQ(text, "0");
}

// A game stopped mid-run (killed, closed) keeps what was picked up: the store has it at once and the
// frame's own save writes it, one write for the frame however many coins it picked up.
TEST_F(CurrencyTest, CoinsOfARunReachTheStoreAsTheyArePickedUpAndDiskWithTheFrame) {
    Store().SetInt(CurrencyManager::coinsKey, 0);
    // This frame flushes the SetInt above, so that savesBefore already includes it and the later
    // difference belongs to the coins alone.
    Step();
    const int savesBefore = Store().SaveCount();
    currency->AddCoin(10, true);
    currency->AddCoin(3, true);
    EXPECT_EQ(currency->coinsValue, 13);
    EXPECT_EQ(currency->currentCoins, 13);
    EXPECT_EQ(raised, (std::vector<int>{10, 13}));
    EXPECT_EQ(Saved(), 13);
    EXPECT_EQ(Store().SaveCount(), savesBefore) << "no flush per coin";
    // Displays() steps one frame, and that frame is what takes the save count from savesBefore to
    // savesBefore + 1 below.
    for (const std::string& text : Displays()) EXPECT_EQ(text, "13") << "shown at once all the same";
    EXPECT_EQ(Store().SaveCount(), savesBefore + 1) << "the frame wrote them";

    game->GameOver();
    EXPECT_EQ(Saved(), 13) << "game over writes the same total";
}

TEST_F(CurrencyTest, CoinsEarnedOutsideARunAreWrittenAndFlushedAtOnce) {
    currency->AddCoin(5, true);
    // Read without a frame in between: the 5 coins are in the store but not flushed, so the one
    // extra save seen below comes from the call with false.
    const int savesBefore = Store().SaveCount();
    currency->AddCoin(300, false);
    EXPECT_EQ(Saved(), 305) << "the run's coins go along with it";
    EXPECT_EQ(Store().SaveCount(), savesBefore + 1);
    EXPECT_EQ(currency->currentCoins, 5);

    // 305 - 400 = -95: spending has no lower bound of its own.
    currency->SpendCoint(400);
    EXPECT_EQ(currency->coinsValue, -95) << "callers check the price first";
    EXPECT_EQ(Saved(), -95);
    EXPECT_EQ(Store().SaveCount(), savesBefore + 1) << "spending writes but does not flush";
    EXPECT_EQ(raised.back(), -95);
    for (const std::string& text : Displays()) EXPECT_EQ(text, "-95");
}

// A full wallet stays full: a pickup, a reward or doubled coins must not wrap it negative (which the
// next start would "repair" to nothing).
TEST_F(CurrencyTest, TheWalletSaturatesAtTheLargestValue) {
    constexpr int most = std::numeric_limits<int>::max();
    // Set straight on the field, so nothing is stored or raised here. Adding 10 to it would pass
    // the limit by 5, while the run's count, starting at 0, takes the full 10.
    currency->coinsValue = most - 5;
    currency->AddCoin(10, true); // a pickup in a run
    EXPECT_EQ(currency->coinsValue, most);
    EXPECT_EQ(currency->currentCoins, 10);
    currency->AddCoin(1, true);
    EXPECT_EQ(currency->coinsValue, most);
    currency->AddCoin(500, false); // a daily reward, a video's coins, doubled coins
    EXPECT_EQ(currency->coinsValue, most);
    EXPECT_EQ(Saved(), most);
    currency->currentCoins = most - 1;
    currency->AddCoin(most, true);
    EXPECT_EQ(currency->currentCoins, most) << "the run's own count saturates too";
    EXPECT_EQ(raised.back(), most);

    struct Sum {
        int total, value, expected;
    };
    // most - 1 plus 1 lands exactly on the limit, most plus most would overflow, and the last row
    // holds at the lower end. The two middle rows are ordinary sums that must come through
    // unclamped.
    for (const Sum& sum : {Sum{most, most, most}, Sum{most - 1, 1, most}, Sum{-3, 5, 2}, Sum{0, -7, -7},
                           Sum{std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::min()}})
        EXPECT_EQ(CurrencyManager::SaturatingAdd(sum.total, sum.value), sum.expected) << sum.total << " + " << sum.value;
}

TEST_F(CurrencyTest, NearMissesRaiseNothingAndRunCountersResetAsTheirEventsSay) {
    currency->AddNearMiss(1);
    currency->AddNearMiss(1);
    EXPECT_EQ(currency->currentMisses, 2);
    EXPECT_TRUE(raised.empty());

    currency->AddCoin(7, true);
    game->OnGameRestart.Raise();
    EXPECT_EQ(currency->currentCoins, 0);
    EXPECT_EQ(currency->currentMisses, 2) << "only a new run on the first platform clears misses";

    currency->AddCoin(7, true);
    // A run started on chunk 1 continues the level, so both counters survive; on chunk 0 it is a
    // new run and clears them. The total is untouched by either: 7 + 7 = 14.
    LevelManager::currentLevelChunkID = 1;
    game->LevelStartRun();
    EXPECT_EQ(currency->currentCoins, 7);
    EXPECT_EQ(currency->currentMisses, 2);
    LevelManager::currentLevelChunkID = 0;
    game->LevelStartRun();
    EXPECT_EQ(currency->currentCoins, 0);
    EXPECT_EQ(currency->currentMisses, 0);
    EXPECT_EQ(currency->coinsValue, 14) << "the total keeps what was picked up";
}

TEST_F(CurrencyTest, ASecondStartOfTheGameReadsTheSavedTotal) {
    engine::World again;
    // The callback puts 460 in the new world's own store, and the manager must pick it up from
    // there as it starts.
    content::LoadMainScene(again, [](engine::World& w) { engine::SettingsStore::In(w).SetInt(CurrencyManager::coinsKey, 460); });
    again.Step(frameTime);
    // Looked up in the second world, because the fixture's world is still alive with a manager of
    // its own.
    CurrencyManager* other = again.FindObjectOfType<CurrencyManager>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->coinsValue, 460);
}

} // namespace
} // namespace Tarvik::testing
