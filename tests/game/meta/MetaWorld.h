#pragma once

#include "tests/game/core/MainSceneWorld.h"

#include "engine/core/Entity.h"
#include "engine/device/FixedDateSource.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/autoplay/Finger.h"
#include "game/scoring/CurrencyManager.h"
#include "game/meta/DailyBonusManager.h"
#include "game/meta/RateMeController.h"
#include "game/meta/ShopManager.h"

#include <string>
#include <vector>

namespace Tarvik::testing {

// The real main scene on a calendar of its own (2027-01-01), with the shop, the daily bonus and
// the rate-me popup found, and taps at buttons' screen positions.
class MetaWorld : public MainSceneWorld {
protected:
    explicit MetaWorld(int savedLevel = 0) : MainSceneWorld(savedLevel) {
        engine::UiInput::Install(world); // buttons hear the finger, as in the game
        dates = &world.services().Own<engine::DateSource>(std::make_unique<engine::FixedDateSource>(2027, 1, 1));
        shop = ShopManager::Instance();
        bonus = DailyBonusManager::Instance();
        rateMe = RateMeController::Instance();
    }

    engine::SettingsStore& Store() { return engine::SettingsStore::In(world); }
    CurrencyManager& Wallet() { return *CurrencyManager::Instance(); }
    // Sets the saved total as the wallet holds it (read at start, so after the first frame).
    void GiveCoins(int coins) {
        Wallet().coinsValue = coins;
        Wallet().SaveCoins();
    }

    // The active button of that name, or null.
    engine::Button* ButtonNamed(const std::string& name) {
        std::vector<engine::Button*> buttons;
        world.FindObjectsOfType(buttons);
        for (engine::Button* button : buttons)
            if (button->entity().name() == name && button->entity().activeInHierarchy()) return button;
        return nullptr;
    }
    // Presses and releases at the button's centre on screen, as a finger would.
    void Tap(const std::string& name) {
        engine::Button* button = ButtonNamed(name);
        ASSERT_NE(button, nullptr) << name;
        Finger finger;
        const engine::Vector2 at = Finger::CentreOf(*button->entity().GetComponent<engine::RectTransform>());
        finger.Tap(world, at);
        Step();
        finger.Tap(world, at);
        Step(2);
    }
    void TapSlot(int car) { Tap("Slot" + std::to_string(car)); }

    void Unlock(std::initializer_list<int> cars) {
        for (int car : cars) {
            Store().SetInt(ShopManager::UnlockKey(car), 1);
            Store().SetInt(ShopManager::SwitchKey(car), 1);
        }
    }

    engine::FixedDateSource* dates = nullptr;
    ShopManager* shop = nullptr;
    DailyBonusManager* bonus = nullptr;
    RateMeController* rateMe = nullptr;
};

} // namespace Tarvik::testing
