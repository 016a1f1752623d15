#include "app/ScoreTally.h"

#include "game/scoring/CurrencyManager.h"

namespace app {

void ScoreTally::Poll() {
    const Tarvik::CurrencyManager* currency = Tarvik::CurrencyManager::Instance();
    if (!currency) return;
    // A drop is a reset: whatever is there now was gained since.
    coins += currency->currentCoins >= lastCoins ? currency->currentCoins - lastCoins : currency->currentCoins;
    nearMisses +=
        currency->currentMisses >= lastMisses ? currency->currentMisses - lastMisses : currency->currentMisses;
    lastCoins = currency->currentCoins;
    lastMisses = currency->currentMisses;
    coinsValue = currency->coinsValue;
}

} // namespace app
