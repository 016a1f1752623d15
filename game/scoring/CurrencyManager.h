#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace Tarvik {

class GameManager;
class LevelManager;

// The player's coins: the saved total (the wallet the shop spends), the coins
// picked up in the current level and its near misses. The total is saved under
// "coinsValue"; coins picked up during a run reach the store as they are picked up.
class CurrencyManager : public engine::Component {
public:
    static constexpr const char* coinsKey = "coinsValue";

    // The scene's one CurrencyManager, found on first use; null (and no message) without one.
    static CurrencyManager* Instance();

    int currentCoins = 0;
    int currentMisses = 0;
    int coinsValue = 0;
    engine::Event<int> OnCoinsChange;

    void Start() override;
    void OnDestroy() override;

    // Saturates at the largest int: a pickup, a reward or doubled coins never overflow the wallet.
    void AddCoin(int value, bool inGameplay);
    void SpendCoint(int value);
    void AddNearMiss(int value);
    void ResetCoinsInCurrentGame();
    void SaveCoins();
    // total + value, held at the ends of int instead of overflowing.
    static int SaturatingAdd(int total, int value);

private:
    void HandleLevelStart();

    engine::Ref<LevelManager> joinedLevels;
    engine::Ref<GameManager> joinedGame;
};

} // namespace Tarvik
