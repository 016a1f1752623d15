#pragma once

#include "engine/core/ComponentsOfType.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "game/autoplay/Finger.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Button;
class SettingsStore;
class World;
} // namespace engine

namespace Tarvik {

class BoardManager;
class ShopManager;

// The automatic player's hand outside the runs, touching buttons where they are on screen: it
// claims the daily bonus, answers the rate-me popup, and between levels, when the wallet covers
// the cheapest page that still has locked cars, opens the shop, slides to that page, pays for the
// lottery, waits for it to settle and leaves.
class MetaPlayer {
public:
    // Cars unlocked by the shop and the daily bonus while this player played.
    int carsUnlocked = 0;

    // True when it used the finger this frame (the run's player then keeps its hands off).
    // `betweenLevels`: a won level waits for the player to go on.
    bool Play(engine::World& world, bool betweenLevels);
    // Whether it still has something to do before the next level is asked for.
    bool Busy() const { return shopping || tapStage != 0 || dragStage != 0; }
    // The page (0-based) a visit would buy on, or -1 when the wallet covers none.
    static int PageToBuy(ShopManager& shop, int coins);

private:
    bool Tap(engine::World& world, const char* buttonName);
    bool StepTap(engine::World& world);
    bool StepDrag(engine::World& world);
    bool Shop(engine::World& world, ShopManager& shop);
    void CountUnlocks(ShopManager& shop);

    Finger finger;
    int tapStage = 0; // 1: pressed, 2: released
    engine::Vector2 tapAt{0.0f};
    int dragStage = 0; // frames left of a drag in progress
    engine::Vector2 dragAt{0.0f};
    float dragStep = 0.0f;
    bool shopping = false;
    bool boughtThisVisit = false;
    int lookFrames = 0; // frames spent looking at the page before paying, as a player would
    int shopFrames = 0; // frames of this visit; a visit that cannot buy gives up and leaves
    int lastUnlockedCount = -1;
    // What the last count of unlocked cars was read from (no store before the first count).
    struct CountedFrom {
        const engine::SettingsStore* store = nullptr;
        uint64_t revision = 0;
        const ShopManager* shop = nullptr;
        size_t cars = 0;
        int itemsCount = 0;
        bool initialized = false;
        bool operator==(const CountedFrom&) const = default;
    };
    CountedFrom countedFrom;
    engine::ComponentsOfType<engine::Button> buttons; // searched for the one to tap
    std::string candidate; // the button seen last frame, tapped once it holds still
    engine::Vector2 candidateAt{-1.0f};
};

} // namespace Tarvik
