/*
 * Holds the coin total in memory and copies it to the settings store whenever it changes. Start
 * loads the saved total and joins the level and game events that reset the run's counters or store
 * the total again. AddCoin and SpendCoint change the total and raise OnCoinsChange with the new
 * value, so displays need not poll.
 */
#include "game/scoring/CurrencyManager.h"

#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"

#include <limits>

namespace Tarvik {

CurrencyManager* CurrencyManager::Instance() {
    static engine::Ref<CurrencyManager> cache;
    return FindQuietly(cache);
}

void CurrencyManager::Start() {
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get())
        levels->OnLevelLoadIsDone.Join(this, &CurrencyManager::ResetCoinsInCurrentGame);
    joinedGame = GameManager::Instance();
    if (GameManager* game = joinedGame.Get()) {
        game->OnGameRestart.Join(this, &CurrencyManager::ResetCoinsInCurrentGame);
        game->OnGameOver.Join(this, &CurrencyManager::SaveCoins);
        game->OnGameWin.Join(this, &CurrencyManager::SaveCoins);
        game->OnLevelStart.Join(this, &CurrencyManager::HandleLevelStart);
    }
    // Until this line the total is 0, so coins must not be added before Start: AddCoin would store
    // its sum over the saved total.
    coinsValue = engine::SettingsStore::Current().GetInt(coinsKey, 0);
}

void CurrencyManager::OnDestroy() {
    if (LevelManager* levels = joinedLevels.Get())
        levels->OnLevelLoadIsDone.Leave(this, &CurrencyManager::ResetCoinsInCurrentGame);
    if (GameManager* game = joinedGame.Get()) {
        game->OnGameRestart.Leave(this, &CurrencyManager::ResetCoinsInCurrentGame);
        game->OnGameOver.Leave(this, &CurrencyManager::SaveCoins);
        game->OnGameWin.Leave(this, &CurrencyManager::SaveCoins);
        game->OnLevelStart.Leave(this, &CurrencyManager::HandleLevelStart);
    }
}

void CurrencyManager::HandleLevelStart() {
    // Near misses are reset here alone; a restart or a level load clears just the run's coins.
    currentCoins = 0;
    currentMisses = 0;
}

int CurrencyManager::SaturatingAdd(int total, int value) {
    // The limit is moved to the other side so that the test cannot overflow. For a total of
    // 2147483640 and a value of 10, the bound is 2147483637, and the result is held at 2147483647.
    if (value > 0 && total > std::numeric_limits<int>::max() - value) return std::numeric_limits<int>::max();
    if (value < 0 && total < std::numeric_limits<int>::min() - value) return std::numeric_limits<int>::min();
    return total + value;
}

// A full wallet stays full: wrapping negative would be saved and then "repaired" to nothing.
void CurrencyManager::AddCoin(int value, bool inGameplay) {
    coinsValue = SaturatingAdd(coinsValue, value);
    if (inGameplay) {
        currentCoins = SaturatingAdd(currentCoins, value);
        // Picked-up coins are the player's whatever stops the game: the store gets them now and the
        // frame's save writes them, without a flush per coin.
        SaveCoins();
    } else {
        SaveCoins();
        // Outside a run the write is requested here, after SaveCoins has put the new total in the
        // store.
        engine::SettingsStore::Current().SaveSoon();
    }
    OnCoinsChange.Raise(coinsValue);
}

// No check that the total covers the price: callers check first.
void CurrencyManager::SpendCoint(int value) {
    coinsValue -= value;
    OnCoinsChange.Raise(coinsValue);
    SaveCoins();
}

void CurrencyManager::AddNearMiss(int value) { currentMisses += value; }

// The wallet keeps the coins of the abandoned run.
void CurrencyManager::ResetCoinsInCurrentGame() { currentCoins = 0; }

void CurrencyManager::SaveCoins() { engine::SettingsStore::Current().SetInt(coinsKey, coinsValue); }

} // namespace Tarvik
