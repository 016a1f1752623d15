/*
 * Builds the shop board and the buttons on other boards that lead to it. Build creates the
 * ShopManager, fills it from the tuning, then lets each builder create its widgets and hand
 * pointers to them to the manager, which is the state they all share. Presses flow back through
 * the onClick listeners joined here. The two Add functions look up the managers in the world, so
 * the shop and the GameManager should exist before they are called.
 */
#include "content/meta/ShopBoard.h"

#include "content/cars/CarModels.h"
#include "content/looks/UiLook.h"
#include "content/meta/MetaTuning.h"
#include "content/scoring/ScoringUi.h"
#include "content/ui/BoardKit.h"
#include "content/ui/UiKit.h"
#include "engine/math/QuaternionMath.h"
#include "engine/text/Texts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/GameManager.h"
#include "game/host/SDK.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/BoardManager.h"
#include "game/ui/ButtonShine.h"
#include "game/widgets/GuiSwitch.h"
#include "game/widgets/ScaleAnim.h"
#include "game/meta/ShopManager.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace content::ShopBoard {

using engine::Vector2;
using Tarvik::GuiRectAnim;
using Tarvik::ShopManager;
using UiKit::Rgba;

namespace {

// Shared by the page layout, the resting positions of the slider and the slider's own pageWidth;
// these have to agree or a page would come to rest off centre.
constexpr float pageWidth = 1080.0f;
// Fits the grid in BuildSlider: columns 490 apart leave a gap of 30 between slots, and rows 230
// apart leave 16.
constexpr Vector2 slotSize{460.0f, 214.0f};

const engine::Color white = Rgba(255, 255, 255);
const engine::Color gold = Rgba(255, 204, 51);

// Seen from the front left and a little above, as a showroom would.
engine::Quaternion PreviewTurn() {
    // The right-hand turn applies first: 35 degrees about the vertical, then the tilt about the
    // fixed x axis. Swapped, the tilt would follow the turned car and make it lean sideways.
    return engine::QuaternionMath::Euler(-22.0f, 0.0f, 0.0f) * engine::QuaternionMath::Euler(0.0f, 35.0f, 0.0f);
}

// Built in its off state: the handle starts at disablePos and the background has the colour of
// switchOffBgColor, so nothing jumps before the first change. The handle is 44 wide and rests 27
// from the middle, so its edge is at 49 of 55, the same margin of 6 that it has above and below.
Tarvik::GuiSwitch& AddSwitch(engine::World& world, engine::Transform& slot) {
    engine::RectTransform& rect = UiKit::Rect(world, "Switch", slot, {110.0f, 56.0f}, {165.0f, -80.0f});
    UiLook::Face(UiKit::AddImage(rect, Rgba(150, 150, 150)), 28.0f);
    engine::RectTransform& handle = UiKit::Rect(world, "Handle", rect.transform(), {44.0f, 44.0f}, {-27.0f, 0.0f});
    UiKit::AddImage(handle, white).icon = engine::ImageIcon::disc;
    auto& toggle = rect.entity().AddComponent<Tarvik::GuiSwitch>();
    toggle.disablePos = {-27.0f, 0.0f};
    toggle.enablePos = {27.0f, 0.0f};
    toggle.size0 = {44.0f, 44.0f};
    toggle.size1 = {62.0f, 44.0f};
    toggle.switchOnBgColor = Rgba(76, 175, 80);
    toggle.switchOffBgColor = Rgba(150, 150, 150);
    return toggle;
}

// One car's slot: background "Bg", the car model "Item", its switch; the slot is the button.
void AddSlot(engine::World& world, ShopManager& shop, engine::Transform& page, int car, const Vector2& at) {
    engine::RectTransform& slot = UiKit::Rect(world, "Slot" + std::to_string(car), page, slotSize, at);
    // Reads a colour that SetTuning has to have set already.
    UiLook::Face(UiKit::AddImage(UiKit::Stretch(world, "Bg", slot.transform()), shop.disabledFieldColor), 26.0f);
    engine::RectTransform& item = UiKit::Rect(world, "Item", slot.transform(), {400.0f, 210.0f}, {-20.0f, 8.0f});
    // No mesh is given here; the meshes wait in shopItemSprites, filled by SetTuning.
    auto& model = item.entity().AddComponent<engine::UiMesh>();
    model.rotation = PreviewTurn();
    // The model covers most of the slot, so it must not take the presses meant for the slot's
    // button.
    model.raycastTarget = false;
    AddSwitch(world, slot.transform());
    auto& button = slot.entity().AddComponent<engine::Button>();
    // The car number is captured by value, since the parameter is gone once this function returns.
    // The shop is captured by reference and has to outlive the button.
    button.onClick.Join([&shop, car] { shop.Button_ItemOnSlider(car); });
    // The index in this list equals the car number only because the pages run on without gaps from
    // 0 and are built in ascending order.
    shop.sliderItemsInOrderID.push_back(&slot.transform());
}

// Two nested rects keep two motions apart: the outer panel slides in and out with the board, while
// the inner slider moves sideways from page to page.
void BuildSlider(engine::World& world, ShopManager& shop, Tarvik::BoardAnim& board) {
    engine::RectTransform& panel = UiKit::Rect(world, "SliderPanel", board.transform(), {pageWidth, 1000.0f}, {0.0f, 20.0f});
    BoardKit::Panel(board, panel, GuiRectAnim::AnimDirection::down);
    engine::RectTransform& slider = UiKit::Rect(world, "Slider", panel.transform(), {pageWidth, 1000.0f});
    shop.slider.trans = &slider.transform();
    for (size_t page = 0; page < MetaTuning::pageMinID.size(); ++page) {
        const float x = pageWidth * static_cast<float>(page);
        engine::RectTransform& rect =
            UiKit::Rect(world, "Page" + std::to_string(page), slider.transform(), {pageWidth, 1000.0f}, {x, 0.0f});
        for (int car = MetaTuning::pageMinID[page]; car < MetaTuning::pageMaxID[page]; ++car) {
            const int place = car - MetaTuning::pageMinID[page];
            // Two columns, filled left to right and then downwards. Car 13 on page 1 has place 5:
            // odd, so the right column, and row 2, so y = 345 - 460 = -115. Eight cars make four
            // rows centred on zero; a ninth would start a row at -575, outside the panel.
            const Vector2 at{place % 2 == 0 ? -245.0f : 245.0f, 345.0f - 230.0f * static_cast<float>(place / 2)};
            AddSlot(world, shop, rect.transform(), car, at);
        }
        // The slider moves against the page: page 2 lies at x = 2160, so the slider has to stand
        // at -2160 to bring it to the middle. The index here is the page number.
        shop.slider.positions.push_back({-x, 0.0f, 0.0f});
    }
}

void BuildHeader(engine::World& world, ShopManager& shop, Tarvik::BoardAnim& board) {
    engine::RectTransform& header = UiKit::Rect(world, "Header", board.transform(), {1000.0f, 360.0f}, {0.0f, 740.0f});
    BoardKit::Panel(board, header, GuiRectAnim::AnimDirection::up);
    UiKit::AddText(UiKit::Rect(world, "Title", header.transform(), {600.0f, 120.0f}, {0.0f, 100.0f}), engine::Texts::Get("shop.title"), 96, white);
    // Goes into the same list as the count that AddShopButton adds for other boards. The text is a
    // placeholder.
    shop.shopButtonTexts.push_back(
        &UiKit::AddText(UiKit::Rect(world, "Count", header.transform(), {300.0f, 90.0f}, {360.0f, 100.0f}), "1/30", 60, gold));
    shop.pageLabelTxt = &UiKit::AddText(UiKit::Rect(world, "PageLabel", header.transform(), {600.0f, 100.0f}, {0.0f, -20.0f}),
                                        engine::Texts::Get(MetaTuning::pageNameKeys[0]), 80, gold);
    shop.pageMultiplierTxt =
        &UiKit::AddText(UiKit::Rect(world, "Multiplier", header.transform(), {600.0f, 70.0f}, {0.0f, -110.0f}), "", 52, white);
}

void BuildPageIndicators(engine::World& world, ShopManager& shop, Tarvik::BoardAnim& board) {
    engine::RectTransform& row = UiKit::Rect(world, "PageIndicators", board.transform(), {400.0f, 50.0f}, {0.0f, -520.0f});
    BoardKit::Panel(board, row, GuiRectAnim::AnimDirection::down);
    for (size_t page = 0; page < MetaTuning::pageMinID.size(); ++page) {
        // Centres exactly four dots: -105, -35, 35 and 105. Another number of pages needs another
        // starting offset.
        const float x = -105.0f + 70.0f * static_cast<float>(page);
        engine::RectTransform& dot = UiKit::Rect(world, "Dot" + std::to_string(page), row.transform(), {36.0f, 36.0f}, {x, 0.0f});
        UiLook::Face(UiKit::AddImage(dot, Rgba(255, 255, 255, 0.35f)), 18.0f);
        dot.entity().GetComponent<engine::Image>()->raycastTarget = false;
        engine::RectTransform& marker = UiKit::Rect(world, "Current", dot.transform(), {36.0f, 36.0f});
        UiLook::Face(UiKit::AddImage(marker, gold), 18.0f);
        marker.entity().GetComponent<engine::Image>()->raycastTarget = false;
        // The list holds the gold markers, not the faint dots beneath them, so hiding a marker
        // still leaves its dot in view. The index is the page number.
        shop.pageIndicators.push_back(&marker.entity());
    }
}

// A gold coin with a darker rim on a transparent square, made once for the process.
const engine::Sprite& CoinSprite() {
    // Static because the sprite below keeps a pointer to it; a local texture would be gone after
    // the first call.
    static const engine::Texture texture = [] {
        engine::Texture t{"ShopCoin", 64, 64, {}};
        t.pixels.resize(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The middle of 64 pixels lies between pixels 31 and 32, hence 31.5, which keeps
                // the disc symmetric.
                const float r = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
                const bool rim = r > 24.0f;
                std::uint8_t* p = &t.pixels[static_cast<size_t>((y * 64 + x) * 4)];
                p[0] = rim ? 214 : 255;
                p[1] = rim ? 150 : 204;
                p[2] = rim ? 20 : 51;
                // Corner pixel (0, 0) has r of about 44.5, so it gets the rim's colour with alpha
                // 0. Keeping that colour under the transparent part means that filtering across
                // the edge blends in no black.
                p[3] = r <= 31.0f ? 255 : 0;
            }
        return t;
    }();
    static const engine::Sprite sprite{"ShopCoin", &texture, {0.0f, 0.0f, 64.0f, 64.0f}};
    return sprite;
}

// A stripe that sweeps across the button every two seconds; the returned holder is switched on and
// off by the shop.
engine::Entity& Shine(engine::World& world, engine::Transform& button, float width) {
    engine::RectTransform& holder = UiKit::Stretch(world, "Shine", button);
    engine::RectTransform& stripe = UiKit::Rect(world, "Stripe", holder.transform(), {18.0f, 150.0f});
    UiKit::AddImage(stripe, Rgba(255, 255, 255, 0.45f)).raycastTarget = false;
    auto& sweep = holder.entity().AddComponent<Tarvik::ButtonShine>();
    // For a width of 500 this gives 241 - 8 = 233; the stripe's outer edge then stops at 242, 8
    // short of the button's edge at 250.
    const float end = (width - 18.0f) * 0.5f - 8.0f; // inside the button's rim
    sweep.pos0 = {-end, 0.0f, 0.0f};
    sweep.pos1 = {end, 0.0f, 0.0f};
    sweep.factor = 1.0f;
    return holder.entity();
}

// The buy, video and back buttons each get a panel of their own, registered as a control. In the
// lower row the buy panel spans -90 to 430 and the video panel -460 to -140, which leaves 50
// between them.
void BuildControls(engine::World& world, ShopManager& shop, Tarvik::BoardAnim& board) {
    engine::RectTransform& buyPanel = UiKit::Rect(world, "BuyPanel", board.transform(), {520.0f, 200.0f}, {170.0f, -720.0f});
    BoardKit::Panel(board, buyPanel, GuiRectAnim::AnimDirection::down, true);
    // The caption is empty because the button carries its own coin, price and label, which the
    // shop reaches through separate pointers.
    engine::Button& buy = BoardKit::CaptionButton(world, "BuyRandom", buyPanel.transform(), {500.0f, 190.0f}, {0.0f, 0.0f},
                                                  Rgba(255, 140, 0), "", 40);
    buy.onClick.Join(&shop, &ShopManager::ButtonBuyRandom);
    shop.buyRandomButton = &buy;
    shop.unlockRandomButtonObject = &buy.entity();
    engine::Transform& button = buy.transform();
    engine::RectTransform& coin = UiKit::Rect(world, "Coin", button, {70.0f, 70.0f}, {-150.0f, 30.0f});
    shop.pageUnlockRandomCoinImage = &UiKit::AddImage(coin, white);
    shop.pageUnlockRandomCoinImage->sprite = CoinSprite();
    shop.pageUnlockRandomCoinImage->raycastTarget = false;
    // A copy of the price set 4 to the right and 6 below the one that follows. The two are
    // separate texts, so a new price has to be written to both.
    shop.pageUnlockRandomShadowButtonTxt =
        &UiKit::AddText(UiKit::Rect(world, "PriceShadow", button, {300.0f, 90.0f}, {34.0f, 24.0f}), "", 76, Rgba(0, 0, 0, 0.35f));
    shop.pageUnlockRandomButtonTxt =
        &UiKit::AddText(UiKit::Rect(world, "Price", button, {300.0f, 90.0f}, {30.0f, 30.0f}), "", 76, white);
    shop.pageUnlockRandomButtonLabelTxt =
        &UiKit::AddText(UiKit::Rect(world, "Label", button, {460.0f, 60.0f}, {0.0f, -55.0f}), engine::Texts::Get("shop.random_unlock"), 46, white);
    shop.buyRandomButtonShine = &Shine(world, button, 500.0f);
    // A child of the panel, not of the button, so that it can show while the button's entity is
    // switched off. It starts hidden and takes the same place as the button.
    engine::RectTransform& note = UiKit::Rect(world, "SpecialNote", buyPanel.transform(), {520.0f, 190.0f});
    UiKit::AddText(note, engine::Texts::Get("shop.special_from_daily"), 46, white);
    note.entity().SetActive(false);
    shop.specialPageNote = &note.entity();
    // Breathes while the page's price is affordable (the shop starts and stops it).
    buy.entity().AddComponent<Tarvik::ScaleAnim>().SetEnabled(false);

    engine::RectTransform& videoPanel = UiKit::Rect(world, "VideoPanel", board.transform(), {320.0f, 200.0f}, {-300.0f, -720.0f});
    BoardKit::Panel(board, videoPanel, GuiRectAnim::AnimDirection::down, true);
    engine::Button& video = BoardKit::CaptionButton(world, "WatchAd", videoPanel.transform(), {300.0f, 190.0f}, {0.0f, 0.0f},
                                                    Rgba(66, 133, 244), engine::Texts::Get("shop.coins_for_video"), 50);
    video.onClick.Join(&shop, &ShopManager::ButtonWatchAd);
    shop.videoForCoinsButtonImage = video.entity().GetComponent<engine::Image>();
    shop.videoForCoinsButtonShine = &Shine(world, video.transform(), 300.0f);

    engine::RectTransform& backPanel = UiKit::Rect(world, "BackPanel", board.transform(), {170.0f, 120.0f}, {-440.0f, 840.0f});
    BoardKit::Panel(board, backPanel, GuiRectAnim::AnimDirection::up, true);
    engine::Button& back = BoardKit::CaptionButton(world, "Back", backPanel.transform(), {160.0f, 110.0f}, {0.0f, 0.0f},
                                                   Rgba(90, 96, 120), engine::Texts::Get("shop.back"), 50);
    back.onClick.Join(&shop, &ShopManager::ButtonSliderBack);

    // Hangs directly on the board with no slide of its own, and stays inactive until something
    // switches it on through NoadText.
    engine::RectTransform& notice = UiKit::Rect(world, "NoAd", board.transform(), {600.0f, 80.0f}, {0.0f, -590.0f});
    UiKit::AddText(notice, engine::Texts::Get("shop.no_video"), 56, white);
    notice.entity().SetActive(false);
    shop.NoadText = &notice.entity();
}

// Has to run before the slots are built, and once per shop: the lists are appended to, so a second
// run would double them and shift every index.
void SetTuning(ShopManager& shop) {
    for (size_t page = 0; page < MetaTuning::pageMinID.size(); ++page) {
        shop.pageMinID.push_back(MetaTuning::pageMinID[page]);
        shop.pageMaxID.push_back(MetaTuning::pageMaxID[page]);
        shop.pageUnlockRandomPrice.push_back(MetaTuning::pageUnlockRandomPrice[page]);
        shop.pageMultiplier.push_back(CarModels::CoinMultiplier(static_cast<int>(page)));
        // The page names are looked up once, at build time.
        shop.carScelect.emplace_back(engine::Texts::Get(MetaTuning::pageNameKeys[page]));
    }
    // Both lists are filled in order of car number, matching the order of the slots in
    // sliderItemsInOrderID.
    for (int car = 0; car < CarModels::Count(); ++car) {
        const CarModel& model = CarModels::Model(car);
        shop.shopItemSprites.push_back({model.mesh, model.materials});
        const int page = CarModels::Designs()[static_cast<size_t>(car)].page;
        // A car costs what a random unlock costs on its page, taken from the car's design: 1000
        // for a car on page 1, and 0 on the special page.
        shop.carsPrices.push_back(MetaTuning::pageUnlockRandomPrice[static_cast<size_t>(page)]);
    }
    shop.enabledFieldColor = Rgba(236, 240, 248);
    shop.disabledFieldColor = Rgba(96, 104, 128);
    shop.lottery.blinkFieldColor = Rgba(255, 214, 64);
    shop.lottery.blinkItemColor = Rgba(255, 255, 255);
    // Quick blinks at first, slowing down towards the win: about 2 s for 25 blinks.
    shop.lottery.lotteryTimes = engine::AnimationCurve{{0.0f, 0.03f, 0.0f, 0.08f}, {0.7f, 0.07f, 0.15f, 0.3f}, {1.0f, 0.25f, 0.9f, 0.0f}};
    // Three pages of travel per 1620 pixels (the width of three 540-pixel screens); the row follows the finger.
    shop.slider.moveFactor = -1.0f / 1620.0f;
    shop.slider.pageWidth = pageWidth;
}

} // namespace

// The order matters: the tuning comes before the slider, which reads its colours, and the board
// before the builders, which attach their panels to it.
Tarvik::BoardAnim& Build(engine::World& world, engine::Transform& canvas) {
    auto& shop = world.CreateEntity("ShopManager").AddComponent<ShopManager>();
    SetTuning(shop);
    Tarvik::BoardAnim& board = BoardKit::NewBoard(world, canvas, "Shop", false);
    BoardKit::Dimmer(world, board, Rgba(24, 30, 52, 0.94f));
    BuildSlider(world, shop, board);
    BuildHeader(world, shop, board);
    BuildPageIndicators(world, shop, board);
    BuildControls(world, shop, board);
    // The wallet, under the back button: what the prices are measured against. It stays with the
    // header, which keeps to the middle of tall screens.
    engine::RectTransform& wallet = ScoringUi::CoinTotal(world, board, {-330.0f, 690.0f});
    // The position is measured from the anchors, so it is set again below, after they have been
    // moved to the middle.
    wallet.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    wallet.SetAnchoredPosition({-330.0f, 690.0f});
    return board;
}

// The panel carries the slide and the button sits inside it. A manager that is not in the world
// yet is skipped without notice: the press then opens nothing, or the count keeps its placeholder
// text, since the lookups below are not repeated later.
void AddShopButton(engine::World& world, Tarvik::BoardAnim& board, const engine::Vector2& at) {
    engine::RectTransform& panel = UiKit::Rect(world, "ShopButtonPanel", board.transform(), {260.0f, 170.0f}, at);
    BoardKit::Panel(board, panel, GuiRectAnim::AnimDirection::down, true);
    engine::Button& button = BoardKit::CaptionButton(world, "ShopButton", panel.transform(), {250.0f, 160.0f}, {0.0f, 0.0f},
                                                     Rgba(255, 140, 0), "", 40);
    // The label keeps to the right of the icon, where the longer English word fits.
    UiKit::AddText(UiKit::Rect(world, "Label", button.transform(), {180.0f, 70.0f}, {28.0f, 30.0f}),
                   engine::Texts::Get("menu.garage"), 56, UiKit::Rgba(255, 255, 255));
    UiLook::Icon(world, "GarageIcon", button.transform(), engine::ImageIcon::garage, 54.0f, {-92.0f, 30.0f},
                 UiKit::Rgba(255, 255, 255));
    // White as the label: gold on the orange button did not read.
    engine::Text& count =
        UiKit::AddText(UiKit::Rect(world, "Count", button.transform(), {250.0f, 60.0f}, {0.0f, -40.0f}), "1/30", 44, white);
    if (auto* game = world.FindObjectOfType<Tarvik::GameManager>())
        button.onClick.Join(game, &Tarvik::GameManager::ButtonShowShop);
    if (auto* shop = world.FindObjectOfType<ShopManager>()) shop->shopButtonTexts.push_back(&count);
}

// The order of joining is the order of work on a press: refresh the video flag, let the shop show
// the ad, then ask again whether the button should stay.
void AddCoinsAdButton(engine::World& world, Tarvik::BoardAnim& board, const engine::Vector2& at) {
    engine::RectTransform& panel = UiKit::Rect(world, "CoinsAdButtonPanel", board.transform(), {260.0f, 170.0f}, at);
    BoardKit::Panel(board, panel, GuiRectAnim::AnimDirection::down, true);
    // The button's own entity comes and goes with the host's video; the panel keeps the slide.
    engine::Button& button = BoardKit::CaptionButton(world, "GetCoinsAdButton", panel.transform(), {250.0f, 160.0f},
                                                     {0.0f, 0.0f}, Rgba(66, 133, 244), engine::Texts::Get("menu.coins_for_video"), 50);
    auto* game = world.FindObjectOfType<Tarvik::GameManager>();
    // The facade's flag is refreshed first: the menu showed the button on the host's word just now.
    if (auto* sdk = world.FindObjectOfType<Tarvik::SDK>()) button.onClick.Join(sdk, &Tarvik::SDK::IsVideo);
    if (auto* shop = world.FindObjectOfType<ShopManager>()) button.onClick.Join(shop, &ShopManager::ButtonWatchAd);
    // Without a GameManager the rest is skipped, the hiding at the end included, so the button
    // stays visible.
    if (!game) return;
    game->getCoinsAdButton = &button.entity();
    // Asked again after a press: the video just shown may have been the host's last.
    button.onClick.Join(game, &Tarvik::GameManager::enableAdButton);
    // The pointer is captured by value, so the GameManager has to outlive this subscription.
    // Boards other than the main menu are ignored.
    if (auto* boards = world.FindObjectOfType<Tarvik::BoardManager>())
        boards->OnBoardShow.Join([game](Tarvik::BoardManager::Board shown) {
            if (shown == Tarvik::BoardManager::Board::mainMenu) game->enableAdButton();
        });
    // Only the button's entity is switched off; its panel stays active, so the slide registered
    // with the board still runs.
    button.entity().SetActive(false); // until the host has said it has a video
}

} // namespace content::ShopBoard
