/*
 * Runs the car shop: it ties cars to their slots, keeps their unlock and switch flags in the
 * store, and redraws the page's price and buttons. Init() sizes the per-car lists once and has to
 * come before they are used. unlockedCarIDsMask is the in-memory copy of the unlock flags, read by
 * the locked count, the random pick and the lottery, and UpdateUnlockedItems() refreshes it. A
 * purchase runs from ButtonBuyRandom() through the lottery to Unlock(), with blockShopButtons set
 * in between.
 */
#include "game/meta/ShopManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "engine/text/Texts.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/host/SDK.h"
#include "game/scoring/CurrencyManager.h"
#include "game/widgets/GuiSwitch.h"
#include "game/widgets/ScaleAnim.h"

#include <algorithm>

namespace Tarvik {

namespace {

const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
const engine::Color white{1.0f};
const engine::Color unaffordableTextColor{0.72f, 0.72f, 0.72f, 0.75f};

engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }

} // namespace

ShopManager* ShopManager::Instance() {
    static engine::Ref<ShopManager> cache;
    return FindInstance(cache, "ShopManager");
}

void ShopManager::Start() {
    Init();
    SetEnabled(false); // the slider and back key are read only while the shop is open
    joinedGame = world().FindObjectOfType<GameManager>();
    if (GameManager* game = joinedGame.Get()) {
        game->OnShowShop.Join(this, &ShopManager::Show);
        game->OnBackOnBoard.Join(this, &ShopManager::HandleBackOnBoard);
    }
    // Remembered so that OnDestroy() leaves the same object that was joined here, even if
    // SDK::instance has changed by then.
    joinedSdk = SDK::instance;
    if (SDK* sdk = joinedSdk.Get()) sdk->OnShopCoinsPaid.Join(this, &ShopManager::AddCoinsForVideo);
}

void ShopManager::OnDestroy() {
    if (GameManager* game = joinedGame.Get()) {
        game->OnShowShop.Leave(this, &ShopManager::Show);
        game->OnBackOnBoard.Leave(this, &ShopManager::HandleBackOnBoard);
    }
    if (SDK* sdk = joinedSdk.Get()) sdk->OnShopCoinsPaid.LeaveAll(this);
}

void ShopManager::HandleBackOnBoard(BoardSwitch::Board board) {
    if (board == BoardSwitch::Board::shop) ButtonSliderBack(); // not while its lottery runs
}

// Without a currency manager the wallet counts as empty, so only a price of 0 is within reach.
int ShopManager::SavedCoins() const {
    const CurrencyManager* currency = CurrencyManager::Instance();
    return currency ? currency->coinsValue : 0;
}

int ShopManager::ReadFlag(const std::string& key, int defaultValue) {
    const int value = Store().GetInt(key, defaultValue);
    if (value == 0 || value == 1) return value;
    const int sound = value > 1 ? 1 : 0;
    engine::Log::Error("[Kelvo] bad stored value " + key + "=" + std::to_string(value) + ", read as " +
                       std::to_string(sound));
    // Writing back 1 for a stored 7, or 0 for a stored -3, lets the next read find a valid flag
    // and log nothing.
    Store().SetInt(key, sound);
    return sound;
}

void ShopManager::Init() {
    // The methods that need the per-car lists may be called before Start(), so whichever comes
    // first does the set-up and later calls return here.
    if (initialized) return;
    initialized = true;
    if (const engine::Button* button = buyRandomButton.Get())
        buyRandomButtonScaleAnim = button->entity().GetComponent<ScaleAnim>();
    // The slider's count is added to the field, so a second pass would count the cars twice.
    shopItemsCount += slider.SetUp();

    // All three lists get one entry per car, so an index that passes ValidCar() fits each of them.
    // Entries stay empty where a slot or one of its parts is missing, hence the null tests
    // wherever they are read.
    sliderImages.assign(static_cast<size_t>(shopItemsCount), {});
    sliderImageeSelections.assign(static_cast<size_t>(shopItemsCount), {});
    shopSwitches.assign(static_cast<size_t>(shopItemsCount), {});
    for (size_t i = 0; i < sliderItemsInOrderID.size() && i < static_cast<size_t>(shopItemsCount); ++i) {
        engine::Transform* slot = sliderItemsInOrderID[i].Get();
        if (!slot) continue;
        shopSwitches[i] = slot->entity().GetComponentInChildren<GuiSwitch>(true);
        if (engine::Transform* item = slot->Find("Item")) {
            sliderImages[i] = item->entity().GetComponent<engine::Graphic>();
            // Only a picture that is a UiMesh takes a model; another kind of graphic keeps what it
            // has and is still tinted by SetLook().
            auto* model = dynamic_cast<engine::UiMesh*>(sliderImages[i].Get());
            if (model && i < shopItemSprites.size()) model->model = shopItemSprites[i];
        }
        if (engine::Transform* bg = slot->Find("Bg")) sliderImageeSelections[i] = bg->entity().GetComponent<engine::Image>();
    }
    for (int car = 0; car < shopItemsCount; ++car) {
        GuiSwitch* toggle = shopSwitches[static_cast<size_t>(car)].Get();
        if (!toggle) continue;
        // With nothing stored, car 0 starts switched on and the others off, so there is a car to
        // wear from the first run.
        if (ReadFlag(SwitchKey(car), car == 0 ? 1 : 0) == 1)
            toggle->Enable();
        else
            toggle->Disable(false);
        if (!IsUnlocked(car)) toggle->entity().SetActive(false);
    }
    // Every slot starts with the locked look. UpdateUnlockedItems() only paints owned cars, so the
    // locked ones depend on this pass.
    for (int car = 0; car < shopItemsCount; ++car) SetLook(car, disabledFieldColor, black);
}

void ShopManager::SetLook(int carID, const engine::Color& field, const engine::Color& item) {
    if (!ValidCar(carID)) return;
    if (engine::Graphic* picture = sliderImages[static_cast<size_t>(carID)].Get()) picture->color = item;
    if (engine::Image* bg = sliderImageeSelections[static_cast<size_t>(carID)].Get()) bg->color = field;
}

bool ShopManager::IsUnlocked(int carID) {
    if (carID == 0) return true;
    // The upper bound is tested only after set-up, because before it shopItemsCount does not yet
    // include the slider's cars. Car 0 was answered above without reading the store.
    if (carID < 0 || (initialized && carID >= shopItemsCount)) {
        engine::Log::Error("[Kelvo] no car " + std::to_string(carID) + " in the shop");
        return false;
    }
    return ReadFlag(UnlockKey(carID), 0) == 1;
}

void ShopManager::Unlock(int carID) {
    Init();
    // Car 0 is refused as well: it is always owned and has no unlock flag to set.
    if (carID <= 0 || carID >= shopItemsCount) {
        engine::Log::Error("[Kelvo] no car " + std::to_string(carID) + " to unlock");
        return;
    }
    Store().SetInt(UnlockKey(carID), 1);
    // A newly won car is switched on at once. Its switch was hidden while the car was locked, so
    // it has to be made active too.
    if (GuiSwitch* toggle = shopSwitches[static_cast<size_t>(carID)].Get()) {
        toggle->entity().SetActive(true);
        toggle->Enable();
        Store().SetInt(SwitchKey(carID), 1);
    }
    UpdateUnlockedItems();
    Store().SaveSoon();
}

void ShopManager::UpdateUnlockedItems() {
    Init();
    // Sized once, after Init() has settled the count. Later refreshes keep the entries and only
    // add newly owned cars.
    if (unlockedCarIDsMask.empty()) unlockedCarIDsMask.assign(static_cast<size_t>(shopItemsCount), false);
    int unlocked = 0;
    for (int car = 0; car < shopItemsCount; ++car) {
        if (!IsUnlocked(car)) continue;
        SetLook(car, enabledFieldColor, white);
        ++unlocked;
        unlockedCarIDsMask[static_cast<size_t>(car)] = true;
    }
    const std::string count = std::to_string(unlocked) + "/" + std::to_string(shopItemSprites.size());
    for (const auto& ref : shopButtonTexts)
        if (engine::Text* text = ref.Get()) text->text = count;
}

// Runs only while the shop is open (the back key is the game state controller's).
void ShopManager::Update() {
    // The pages are fitted even while the buttons are blocked; only the sliding stops during a
    // lottery.
    slider.FitPagesToScreen();
    if (blockShopButtons) return;
    slider.Step(world().input(), world().clock().unscaledDeltaTime(), [this] { UpdatePageMarker(); });
}

void ShopManager::Show() {
    slider.FitPagesToScreen();
    // The mask is refreshed before the page marker, which counts locked cars from it. With the
    // mask still empty that count would be 0 and the buy button would be hidden.
    UpdateUnlockedItems();
    UpdatePageMarker();
    SetEnabled(true);
    if (BoardSwitch* boards = BoardSwitch::Instance()) {
        // Noted before the switch to the shop, because Hide() returns to this board.
        boardToBack = boards->CurrentBoard();
        boards->ShowBoard(BoardSwitch::Board::shop);
    }
}

void ShopManager::Hide() {
    SetEnabled(false);
    OnHide.Raise();
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->ShowBoard(boardToBack);
}

void ShopManager::ButtonSliderBack() {
    if (!blockShopButtons) Hide();
}

// Takes the page from the slider's position and redraws all that depends on the page, the wallet
// or the owned cars, so it must run again after a change to any of them. It also sets
// currentShopPage, which the purchase and the lottery read. A page beyond the end of a price or
// multiplier list shows 0.
void ShopManager::UpdatePageMarker() {
    const int page = slider.GetPageIndex(slider.currentLerpFactor);
    currentShopPage = static_cast<ShopPage>(page);
    const auto at = static_cast<size_t>(page);
    if (engine::Text* label = pageLabelTxt.Get(); label && at < carScelect.size()) label->text = carScelect[at];
    for (size_t i = 0; i < pageIndicators.size(); ++i)
        if (engine::Entity* marker = pageIndicators[i].Get()) marker->SetActive(i == at);
    currentMultiplier = at < pageMultiplier.size() ? pageMultiplier[at] : 0;
    currentUnlockRandomPrice = at < pageUnlockRandomPrice.size() ? pageUnlockRandomPrice[at] : 0;
    if (engine::Text* text = pageMultiplierTxt.Get()) text->text = engine::Texts::Format("shop.multiplier", currentMultiplier);
    const std::string price = std::to_string(currentUnlockRandomPrice);
    if (engine::Text* text = pageUnlockRandomButtonTxt.Get()) text->text = price;
    if (engine::Text* text = pageUnlockRandomShadowButtonTxt.Get()) text->text = price;

    // Having exactly the price is enough: with a price of 500, 500 coins enable the button and 499
    // grey it out.
    const bool affordable = SavedCoins() >= currentUnlockRandomPrice;
    if (engine::Button* button = buyRandomButton.Get()) button->interactable = affordable;
    // The price stays readable when it is out of reach, greyed: the player sees what to save up for.
    for (const auto& text : {pageUnlockRandomButtonTxt, pageUnlockRandomButtonLabelTxt})
        if (engine::Text* shown = text.Get()) shown->color = affordable ? white : unaffordableTextColor;
    if (engine::Image* coin = pageUnlockRandomCoinImage.Get())
        coin->color = affordable ? white : engine::Color(1.0f, 1.0f, 1.0f, 0.4f);
    if (ScaleAnim* pulse = buyRandomButtonScaleAnim.Get()) {
        if (!affordable)
            pulse->Disable();
        else if (!pulse->enabled())
            pulse->Enable(); // already breathing: left alone, so the button does not jump
    }
    // One of the two shines is on at a time: on the buy button when the price is within reach,
    // otherwise on the video button.
    if (engine::Entity* shine = buyRandomButtonShine.Get()) shine->SetActive(affordable);
    if (engine::Entity* shine = videoForCoinsButtonShine.Get()) shine->SetActive(!affordable);
    if (engine::Entity* button = unlockRandomButtonObject.Get()) button->SetActive(GetLockedCarsOnCurrentPage() > 0);
    if (engine::Entity* note = specialPageNote.Get()) note->SetActive(currentShopPage == ShopPage::SPECIAL);
    const SDK* ads = SDK::instance;
    if (engine::Image* video = videoForCoinsButtonImage.Get()) video->color.a = ads && ads->hasVideo ? 1.0f : 0.5f;
}

int ShopManager::GetLockedCarsOnCurrentPage() const {
    const auto page = static_cast<size_t>(currentShopPage);
    // The special page reports 0 whatever is locked on it, which hides the buy button there and
    // makes ButtonBuyRandom() return before spending.
    if (currentShopPage == ShopPage::SPECIAL || page >= pageMinID.size() || page >= pageMaxID.size()) return 0;
    int locked = 0;
    // The page's upper number is exclusive: 10 and 20 cover cars 10 to 19. Numbers outside the
    // mask are skipped.
    for (int car = pageMinID[page]; car < pageMaxID[page]; ++car)
        if (car >= 0 && car < static_cast<int>(unlockedCarIDsMask.size()) && !unlockedCarIDsMask[static_cast<size_t>(car)])
            ++locked;
    return locked;
}

void ShopManager::Button_ItemOnSlider(int itemID) {
    if (blockShopButtons || !ValidCar(itemID) || !IsUnlocked(itemID)) return;
    GuiSwitch* toggle = shopSwitches[static_cast<size_t>(itemID)].Get();
    if (!toggle) return;
    toggle->Switch();
    // Every car's choice is kept, car 1's too, so it survives a restart.
    Store().SetInt(SwitchKey(itemID), toggle->switchEnabled ? 1 : 0);
    Store().SaveSoon();
    // The player may switch off the last car that was on; the routine then puts it back.
    StartRoutine(KeepOneEnabledCor(itemID));
}

engine::Routine ShopManager::KeepOneEnabledCor(int itemID) {
    // The wait leaves time to choose another car. If car 3 was the last one on and is switched
    // off, it comes back after 0.2 seconds, unless car 5, say, has been switched on meanwhile.
    co_await engine::WaitForSecondsRealtime(0.2f);
    for (const auto& ref : shopSwitches)
        if (const GuiSwitch* toggle = ref.Get(); toggle && toggle->switchEnabled) co_return;
    if (GuiSwitch* toggle = shopSwitches[static_cast<size_t>(itemID)].Get()) toggle->Enable();
    // Stored on again too: a store with every car off would dress every car in the fallback body.
    Store().SetInt(SwitchKey(itemID), 1);
}

// Picks at random until an owned car comes up and, if onlyEnabled is set, one that is switched on.
// A car without a switch counts as on. After 10001 misses, or with no cars at all, the answer is
// car 0, which is always owned.
int ShopManager::GetUnlockedRandomCarID(bool onlyEnabled) {
    Init();
    if (unlockedCarIDsMask.empty()) UpdateUnlockedItems();
    for (int attempt = 0; attempt < 10001 && shopItemsCount > 0; ++attempt) {
        const int car = engine::Random::Range(0, shopItemsCount);
        if (!unlockedCarIDsMask[static_cast<size_t>(car)]) continue;
        const GuiSwitch* toggle = shopSwitches[static_cast<size_t>(car)].Get();
        if (onlyEnabled && toggle && !toggle->switchEnabled) continue;
        return car;
    }
    engine::Log::Error("[Kelvo] wd wxp");
    return 0;
}

int ShopManager::GetCoinValueTriggerToOpenShop() {
    if (unlockedCarIDsMask.empty()) UpdateUnlockedItems();
    for (size_t car = 0; car < unlockedCarIDsMask.size(); ++car) {
        // Only the first locked car by number counts, not the cheapest: with cars 0 to 2 owned the
        // answer is the price of car 3. A price that is 0 or missing gives noCarAffordable, as
        // does owning every car.
        if (unlockedCarIDsMask[car]) continue;
        const int price = car < carsPrices.size() ? carsPrices[car] : 0;
        return price == 0 ? noCarAffordable : price;
    }
    return noCarAffordable;
}

engine::UiMesh::Model ShopManager::GetItemSprite(int itemID) const {
    if (itemID < 0 || itemID >= static_cast<int>(shopItemSprites.size())) {
        engine::Log::Error("[Kelvo] no car " + std::to_string(itemID) + " in the shop");
        return {};
    }
    return shopItemSprites[static_cast<size_t>(itemID)];
}

void ShopManager::ButtonWatchAd() {
    SDK* ads = SDK::instance;
    if (ads && ads->hasVideo) {
        // The kind of reward is set before the video starts. The coins are not added here but in
        // AddCoinsForVideo(), when the SDK raises OnShopCoinsPaid.
        ads->WatchVideo = SDK::rewardShopCoins;
        ads->ShowVideo();
        return;
    }
    if (engine::Entity* notice = NoadText.Get()) {
        notice->SetActive(true);
        // The delayed call holds a Ref and tests it, so a notice destroyed within the half second
        // is left alone.
        engine::Ref<engine::Entity> shown = notice;
        Invoke("HideNoAd", [shown] { if (engine::Entity* e = shown.Get()) e->SetActive(false); }, 0.5f);
    }
    if (ads) ads->IsVideo();
}

void ShopManager::ButtonBuyRandom() {
    const auto page = static_cast<size_t>(currentShopPage);
    const int price = page < pageUnlockRandomPrice.size() ? pageUnlockRandomPrice[page] : 0;
    if (SavedCoins() < price || blockShopButtons) return;
    // Nothing to win here (a page whose cars are all owned): the coins stay in the wallet.
    if (GetLockedCarsOnCurrentPage() == 0) return;
    // Set before the coins are spent, so a second tap during the lottery stops at the check above
    // and does not pay again. The lottery clears it when it has finished.
    blockShopButtons = true;
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->SpendCoint(price);
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->HideControlls();
    StartRoutine(lottery.Play(*this));
}

void ShopManager::AddCoinsForVideo() {
    blockShopButtons = false;
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AddCoin(videoCoins, false);
    // The larger wallet can bring the price within reach: 800 coins become 1100, which enables a
    // button priced at 1000.
    UpdatePageMarker();
}

// Pays nothing; it only frees the buttons and brings the shop board back.
void ShopManager::VideoAdFailedOrCancel() {
    blockShopButtons = false;
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->ShowBoard(BoardSwitch::Board::shop);
}

} // namespace Tarvik
