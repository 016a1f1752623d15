#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "game/core/BoardSwitch.h"
#include "game/meta/ShopLottery.h"
#include "game/meta/ShopSlider.h"

#include <climits>
#include <string>
#include <vector>

namespace Tarvik {

class GameManager;

class GuiSwitch;
class ScaleAnim;
class SDK;

// The car shop: every car body on a sliding row of pages (the slider), locked cars black, owned
// ones in colour with an on/off switch. A page's price buys a random unlock of one of its locked
// cars, played as a blinking lottery (the lottery); a video gives coins. Keeps the unlocked and switched-on cars in the store
// ("c" + car number, "sis" + car number) and answers the launcher which bodies to wear.
class ShopManager : public engine::Component {
public:
    enum class ShopPage : std::int32_t { COMMON = 0, RARE = 1, LEGENDARY = 2, SPECIAL = 3 };

    static constexpr int videoCoins = 300;
    static constexpr int noCarAffordable = INT_MAX;

    static ShopManager* Instance();

    // Raised as the shop closes, before the board behind it comes back: the owned cars may have changed.
    engine::Event<> OnHide;

    std::vector<int> carsPrices; // by car number: what makes a locked car count as affordable
    ShopSlider slider;
    ShopLottery lottery;
    std::vector<engine::Ref<engine::Transform>> sliderItemsInOrderID;
    std::vector<int> pageMinID;
    std::vector<int> pageMaxID;
    std::vector<engine::Ref<engine::Graphic>> sliderImages;
    std::vector<engine::Ref<engine::Image>> sliderImageeSelections;
    std::vector<engine::UiMesh::Model> shopItemSprites;
    std::vector<engine::Ref<engine::Text>> shopButtonTexts;
    engine::Color enabledFieldColor{1.0f};
    engine::Color disabledFieldColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Ref<engine::Button> buyRandomButton;
    engine::Ref<ScaleAnim> buyRandomButtonScaleAnim; // found on the button at set-up
    engine::Ref<engine::Entity> buyRandomButtonShine;
    engine::Ref<engine::Entity> videoForCoinsButtonShine;
    // Drawn faded while the host has no video ready (a tap then only says so).
    engine::Ref<engine::Image> videoForCoinsButtonImage;
    std::vector<engine::Ref<GuiSwitch>> shopSwitches;
    ShopPage currentShopPage = ShopPage::COMMON;
    std::vector<engine::Ref<engine::Entity>> pageIndicators;
    std::vector<int> pageMultiplier;
    std::vector<int> pageUnlockRandomPrice;
    engine::Ref<engine::Text> pageLabelTxt;
    engine::Ref<engine::Text> pageUnlockRandomButtonTxt;
    engine::Ref<engine::Text> pageUnlockRandomShadowButtonTxt;
    engine::Ref<engine::Text> pageUnlockRandomButtonLabelTxt;
    engine::Ref<engine::Text> pageMultiplierTxt;
    engine::Ref<engine::Image> pageUnlockRandomCoinImage;
    int currentMultiplier = 0;
    int currentUnlockRandomPrice = 0;
    engine::Ref<engine::Entity> unlockRandomButtonObject;
    // Stands where the buy button would on the special page, whose cars only the daily bonus gives.
    engine::Ref<engine::Entity> specialPageNote;
    int shopItemsCount = 0;
    bool initialized = false;
    BoardSwitch::Board boardToBack = BoardSwitch::Board::mainMenu;
    bool blockShopButtons = false;
    std::vector<bool> unlockedCarIDsMask; // empty until the first refresh; entries only turn true
    std::vector<std::string> carScelect;
    engine::Ref<engine::Entity> NoadText;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void Show();
    void Hide();
    bool IsUnlocked(int carID);
    void Unlock(int carID);
    void UpdateUnlockedItems();
    int GetCoinValueTriggerToOpenShop();
    engine::UiMesh::Model GetItemSprite(int itemID) const;
    int GetUnlockedRandomCarID(bool onlyEnabled);
    int GetLockedCarsOnCurrentPage() const;
    void UpdatePageMarker();

    void Button_ItemOnSlider(int itemID);
    void ButtonBuyRandom();
    void ButtonWatchAd();
    void ButtonSliderBack();
    void AddCoinsForVideo();
    void VideoAdFailedOrCancel();

    // A car's slot drawn with these colours (the field behind it, the car itself).
    void SetLook(int carID, const engine::Color& field, const engine::Color& item);
    bool ValidCar(int carID) const { return carID >= 0 && carID < shopItemsCount; }

    static std::string UnlockKey(int carID) { return "c" + std::to_string(carID); }
    static std::string SwitchKey(int carID) { return "sis" + std::to_string(carID); }

private:
    void HandleBackOnBoard(BoardSwitch::Board board);
    engine::Ref<GameManager> joinedGame;
    void Init();
    engine::Routine KeepOneEnabledCor(int itemID);
    // A stored 0/1 flag; anything else is logged and read (and stored again) as the nearer of the two.
    int ReadFlag(const std::string& key, int defaultValue);
    int SavedCoins() const;
    engine::Ref<SDK> joinedSdk;
};

} // namespace Tarvik
