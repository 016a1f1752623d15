/*
 * Works the menus through pointer reports, a small step per frame. Play first finishes a tap or
 * drag already under way, then chooses by the board on show, and Shop steers a visit to the page
 * that PageToBuy picks. Gestures span several frames, so their progress is kept in tapStage and
 * dragStage, and nothing new is decided while either is nonzero. A true result from the named Tap
 * means that the button was found; tapStage == 1 straight after it means that the press went down.
 */
#include "game/autoplay/MetaPlayer.h"

#include "engine/core/ComponentsOfType.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BoardManager.h"
#include "game/scoring/CurrencyManager.h"
#include "game/meta/ShopManager.h"

#include <cmath>
#include <vector>

namespace Tarvik {

namespace {

using Board = BoardManager::Board;

constexpr int dragFrames = 20;
constexpr int lookAtPageFrames = 20;

// A button a finger could press now: on an active entity and interactable.
engine::Button* UsableButton(const engine::World& world, engine::ComponentsOfType<engine::Button>& buttons,
                             const char* name) {
    for (engine::Button* button : buttons.In(world))
        if (engine::ComponentsOfType<engine::Button>::Live(*button) && button->entity().name() == name &&
            button->interactable && button->entity().GetComponent<engine::RectTransform>())
            return button;
    return nullptr;
}

int UnlockedCount(ShopManager& shop) {
    int count = 0;
    for (int car = 0; car < static_cast<int>(shop.shopItemSprites.size()); ++car)
        if (shop.IsUnlocked(car)) ++count;
    return count;
}

} // namespace

// Finds the cheapest page with a locked car and checks the wallet against that page alone, since
// no other candidate costs less. Pages priced at zero or below and the SPECIAL page are passed
// over, and pageMaxID is exclusive. With ordinary pages at 100 (fully unlocked), 200 and 300, a
// wallet of 250 gives page 1 and one of 150 gives -1.
int MetaPlayer::PageToBuy(ShopManager& shop, int coins) {
    int cheapest = -1;
    for (size_t page = 0; page < shop.pageUnlockRandomPrice.size() && page < shop.pageMinID.size() && page < shop.pageMaxID.size();
         ++page) {
        const int price = shop.pageUnlockRandomPrice[page];
        if (price <= 0 || page == static_cast<size_t>(ShopManager::ShopPage::SPECIAL)) continue;
        bool locked = false;
        for (int car = shop.pageMinID[page]; car < shop.pageMaxID[page] && !locked; ++car) locked = !shop.IsUnlocked(car);
        if (locked && (cheapest < 0 || price < shop.pageUnlockRandomPrice[static_cast<size_t>(cheapest)]))
            cheapest = static_cast<int>(page);
    }
    return cheapest >= 0 && coins >= shop.pageUnlockRandomPrice[static_cast<size_t>(cheapest)] ? cheapest : -1;
}

// A press on the button's centre this frame and the release the next, once it has held still
// for a frame (it is not sliding in any more).
bool MetaPlayer::Tap(engine::World& world, const char* buttonName) {
    engine::Button* button = UsableButton(world, buttons, buttonName);
    if (!button) return false;
    const engine::Vector2 at = Finger::CentreOf(*button->entity().GetComponent<engine::RectTransform>());
    // Still means the same button within half a pixel of where the last call saw it. The first
    // sighting just records the place, so a press needs at least two calls.
    const bool still = candidate == buttonName && glm::distance(candidateAt, at) < 0.5f;
    candidate = buttonName;
    candidateAt = at;
    if (!still) return true;
    tapAt = at;
    tapStage = 1;
    finger.Tap(world, tapAt);
    candidate.clear();
    return true;
}

bool MetaPlayer::StepTap(engine::World& world) {
    if (tapStage == 0) return false;
    if (tapStage == 1) {
        // The release uses the stored tapAt, so it lands where the press did even if the button
        // has moved since.
        finger.Tap(world, tapAt);
        tapStage = 2;
        return true;
    }
    tapStage = 0; // a frame with the finger up, so the next press is a new one
    return true;
}

bool MetaPlayer::StepDrag(engine::World& world) {
    if (dragStage == 0) return false;
    --dragStage;
    dragAt.x += dragStep;
    world.input().ReportPointer(dragStage > 0, dragAt);
    return true;
}

void MetaPlayer::CountUnlocks(ShopManager& shop) {
    // The count follows from the stored values and the shop's size alone: counted again only when
    // one of them moved (the menus would otherwise build thirty keys a frame).
    const engine::SettingsStore& store = engine::SettingsStore::Current();
    auto source = [&store, &shop] {
        return CountedFrom{&store, store.revision(), &shop, shop.shopItemSprites.size(), shop.shopItemsCount,
                           shop.initialized};
    };
    if (source() == countedFrom) return;
    const int now = UnlockedCount(shop);
    // Reading may repair a bad stored value, which moves the revision: the next frame counts again.
    countedFrom = source();
    // The first count finds -1 here and sets the baseline, so cars unlocked beforehand are not
    // credited. Going from 5 to 6 later adds 1.
    if (lastUnlockedCount >= 0 && now > lastUnlockedCount) carsUnlocked += now - lastUnlockedCount;
    lastUnlockedCount = now;
}

bool MetaPlayer::Shop(engine::World& world, ShopManager& shop) {
    if (shop.blockShopButtons) return true; // the lottery runs
    const CurrencyManager* currency = CurrencyManager::Instance();
    // Frames spent on the lottery, a tap or a drag return before this point and do not use up the
    // 600.
    const bool giveUp = ++shopFrames > 600;
    const int target = boughtThisVisit || giveUp ? -1 : PageToBuy(shop, currency ? currency->coinsValue : 0);
    if (target < 0) {
        // The visit's state is reset when the press goes down, not while Tap is still waiting for
        // the button to hold still.
        if (Tap(world, "Back") && tapStage == 1) {
            shopping = false;
            boughtThisVisit = false;
            shopFrames = 0;
        }
        return true;
    }
    const ShopSlider& slider = shop.slider;
    const float goal = slider.pageFactors.empty() ? 0.0f : slider.pageFactors[static_cast<size_t>(target)];
    if (std::fabs(slider.currentLerpFactor - goal) > 0.01f) {
        if (slider.snapToPage && slider.GetPageIndex(slider.currentLerpFactor) == target) return true; // still settling
        const engine::Screen& screen = world.screen();
        dragAt = {screen.width * 0.5f, screen.height * 0.5f};
        // Converts the missing slider factor into finger travel: from 0.25 to 0.5 with a
        // moveFactor of 0.001 is 250 pixels, or 12.5 a frame.
        const float pixels = slider.moveFactor != 0.0f ? (goal - slider.currentLerpFactor) / slider.moveFactor : 0.0f;
        dragStep = pixels / dragFrames;
        // One more than dragFrames: 20 calls of StepDrag move the pressed finger over the whole
        // distance, and the 21st lifts it.
        dragStage = dragFrames + 1;
        world.input().ReportPointer(true, dragAt);
        lookFrames = 0;
        return true;
    }
    if (++lookFrames < lookAtPageFrames) return true;
    if (Tap(world, "BuyRandom") && tapStage == 1) {
        boughtThisVisit = true;
        lookFrames = 0;
    }
    return true;
}

bool MetaPlayer::Play(engine::World& world, bool betweenLevels) {
    if (StepTap(world) || StepDrag(world)) return true;
    BoardManager* boards = BoardManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    if (!boards || !shop) return false;
    if (boards->CurrentBoardIs(Board::gameplay) && !shopping) return false;
    CountUnlocks(*shop);
    // The frame counts as used even while the button cannot be found, so the run's player keeps
    // waiting on this board.
    if (boards->CurrentBoardIs(Board::dailyBonus)) return Tap(world, "GetButton") || true;
    if (boards->CurrentBoardIs(Board::rateMePopup)) return Tap(world, "NoButton") || true;
    if (boards->CurrentBoardIs(Board::shop)) return Shop(world, *shop);
    shopping = false;
    const bool atMenu = boards->CurrentBoardIs(Board::mainMenu) || (betweenLevels && boards->CurrentBoardIs(Board::resultScreen));
    const CurrencyManager* currency = CurrencyManager::Instance();
    // If the shop button is not usable, Play falls through to false and the next level is not held
    // up.
    if (atMenu && PageToBuy(*shop, currency ? currency->coinsValue : 0) >= 0 && Tap(world, "ShopButton")) {
        if (tapStage == 1) shopping = true;
        return true;
    }
    return false;
}

} // namespace Tarvik
