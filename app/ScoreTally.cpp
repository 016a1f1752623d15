#include "app/ScoreTally.h"

#include "engine/settings/SettingsStore.h"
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
    // What the save holds, which is what the next start finds.
    coinsValue = engine::SettingsStore::Current().GetInt(Tarvik::CurrencyManager::coinsKey, 0);
    wallet = currency->coinsValue;
}

} // namespace app
