/*
 * Keeps a UI text equal to the coin total by joining the currency manager's change event, after
 * writing the current value once so the text need not wait for a change.
 */
#include "game/scoring/CoinsDisplay.h"

#include "engine/core/Entity.h"
#include "engine/ui/Text.h"
#include "game/scoring/CurrencyManager.h"

#include <charconv>

namespace Tarvik {

void CoinsDisplay::Start() {
    text = entity().GetComponent<engine::Text>();
    joinedCurrency = CurrencyManager::Instance();
    if (CurrencyManager* currency = joinedCurrency.Get()) {
        currency->OnCoinsChange.Join(this, &CoinsDisplay::HandleCoinsChange);
        HandleCoinsChange(currency->coinsValue);
    }
}

void CoinsDisplay::OnDestroy() {
    if (CurrencyManager* currency = joinedCurrency.Get())
        currency->OnCoinsChange.Leave(this, &CoinsDisplay::HandleCoinsChange);
}

void CoinsDisplay::HandleCoinsChange(int value) {
    engine::Text* shown = text.Get();
    if (!shown) return;
    // Sixteen characters hold any 32-bit int, at most 11 with the sign. to_chars writes no
    // terminator, so written.ptr marks the end.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    shown->text.assign(digits, written.ptr);
}

} // namespace Tarvik
