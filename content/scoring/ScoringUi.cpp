#include "content/scoring/ScoringUi.h"

#include "content/looks/UiLook.h"
#include "content/ui/BoardKit.h"
#include "content/ui/UiKit.h"
#include "engine/curves/AnimationCurve.h"
#include "engine/text/Texts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scoring/BonusEffectController.h"
#include "game/scoring/CoinsDisplay.h"
#include "game/scoring/ComboController.h"
#include "game/scoring/NearMissAnimManager.h"
#include "game/scoring/NearMissTxtAnim.h"
#include "game/scoring/PointsManager.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/BoardManager.h"
#include "game/ui/GuiRectAnim.h"

namespace content::ScoringUi {

namespace {

using engine::Vector2;
using engine::Vector3;
using UiKit::Rgba;

const engine::Color coinGold = Rgba(255, 200, 40);
const engine::Color white = Rgba(255, 255, 255);

} // namespace

engine::RectTransform& CoinTotal(engine::World& world, Tarvik::BoardAnim& board, const Vector2& position) {
    engine::RectTransform& box = UiKit::Rect(world, "CoinsValue", board.transform(), {360.0f, 110.0f}, position);
    // Kept at its distance from the top edge: on tall screens the title below it moves up too.
    BoardKit::AnchorEdge(box, +1, 960.0f - position.y);
    BoardKit::Panel(board, box, Tarvik::GuiRectAnim::AnimDirection::up);
    UiLook::Face(UiKit::AddImage(box, Rgba(0, 0, 0, 0.3f)), 55.0f);
    UiLook::Icon(world, "CoinIcon", box.transform(), engine::ImageIcon::coin, 74.0f, {-130.0f, 0.0f}, coinGold);
    engine::RectTransform& value = UiKit::Rect(world, "CoinsValueTxt", box.transform(), {240.0f, 100.0f}, {40.0f, 0.0f});
    engine::Text& total = UiKit::AddText(value, "0", 64, white);
    total.alignment = engine::TextAnchor::middleLeft;
    UiLook::Outline(total);
    value.entity().AddComponent<Tarvik::CoinsDisplay>();
    return box;
}

namespace {

engine::Entity& BuildNearMissCaption(engine::World& world, engine::Transform* parent) {
    engine::Entity& holder = world.CreateEntity("NearMissTxt", parent);
    auto& rect = holder.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({620.0f, 150.0f});
    rect.SetAnchoredPosition({0.0f, -300.0f});
    UiLook::Panel(UiKit::AddImage(rect, Rgba(214, 52, 48, 0.92f)), 50.0f);
    engine::RectTransform& label = UiKit::Rect(world, "Txt", holder.transform(), {600.0f, 140.0f});
    UiLook::Outline(UiKit::AddText(label, engine::Texts::Get("play.near_miss"), 90, white));
    auto& anim = holder.AddComponent<Tarvik::NearMissTxtAnim>();
    anim.scale0 = Vector3{0.6f};
    anim.scale1 = Vector3{1.0f};
    anim.scale2 = Vector3{1.35f};
    // Up in about a second and a half, gone within four.
    anim.speed = 3.0f;
    return holder;
}

void NearMiss(engine::World& world, engine::Transform& gameplay) {
    engine::Entity* caption = world.Instantiate(nearMissCaptionPath, &gameplay);
    auto& manager = world.CreateEntity("NearMissAnimManager").AddComponent<Tarvik::NearMissAnimManager>();
    // The manager works on this instance, which hangs under the gameplay board while the manager's
    // entity stands apart from it.
    manager.firstObject = caption;
}

void Combo(engine::World& world, engine::Transform& gameplay) {
    engine::RectTransform& indicator = UiKit::Rect(world, "Combo", gameplay, {220.0f, 220.0f}, {380.0f, 300.0f});
    // Alpha 0 here and the empty text below keep the indicator invisible from the start; the
    // colour equals color0.
    engine::Image& bg = UiKit::AddImage(indicator, Rgba(255, 120, 40, 0.0f));
    engine::Text& number =
        UiKit::AddText(UiKit::Rect(world, "ComboTxt", indicator.transform(), {200.0f, 200.0f}), "", 100, white);
    auto& combo = world.CreateEntity("ComboController").AddComponent<Tarvik::ComboController>();
    combo.comboParent = &indicator.entity();
    combo.comboBg = &bg;
    combo.comboTxt = &number;
    combo.scale0 = Vector3{0.0f};
    combo.scale1 = Vector3{1.0f};
    combo.scale2 = Vector3{1.25f};
    // The two colours differ only in alpha, so blending between them fades the background without
    // changing its hue.
    combo.color0 = Rgba(255, 120, 40, 0.0f);
    combo.color1 = Rgba(255, 120, 40, 1.0f);
}

void Points(engine::World& world, Tarvik::BoardAnim& gameplay) {
    engine::RectTransform& display =
        UiKit::Rect(world, "PointsTxt", gameplay.transform(), {400.0f, 120.0f}, {0.0f, 560.0f});
    BoardKit::Panel(gameplay, display, Tarvik::GuiRectAnim::AnimDirection::up);
    engine::Text& text = UiKit::AddText(display, "", 90, white);
    auto& points = world.CreateEntity("PointsManager").AddComponent<Tarvik::PointsManager>();
    points.pointTxt = &text;
    // Out to twice the size and back.
    points.animCurve = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

// Each part comes in fast, waits in the middle and leaves to the right; the second follows the first.
void BonusBanner(engine::World& world, engine::Transform& gameplay) {
    engine::RectTransform& banner = UiKit::Rect(world, "BonusEffect", gameplay, {1080.0f, 400.0f}, {0.0f, 150.0f});
    engine::RectTransform& stripe = UiKit::Rect(world, "Stripe", banner.transform(), {1080.0f, 180.0f}, {0.0f, 0.0f});
    UiKit::AddImage(stripe, Rgba(255, 120, 40, 0.9f));
    engine::RectTransform& title = UiKit::Rect(world, "Title", banner.transform(), {900.0f, 160.0f}, {0.0f, 0.0f});
    UiKit::AddText(title, engine::Texts::Get("play.bonus_level"), 110, white);
    auto& bonus = banner.entity().AddComponent<Tarvik::BonusEffectController>();
    auto sweep = [](float in, float out) {
        return engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {in, 0.5f, 0.0f, 0.0f}, {out, 0.5f, 0.0f, 0.0f},
                                       {1.0f, 1.0f, 0.0f, 0.0f}});
    };
    bonus.anims = {sweep(0.2f, 0.75f), sweep(0.3f, 0.8f)};
}

} // namespace

void Build(engine::World& world, Tarvik::BoardAnim& mainMenu, Tarvik::BoardAnim& gameplay) {
    // Where the run's wallet is on every shape, so it does not jump as the run starts.
    engine::RectTransform& menuWallet = CoinTotal(world, mainMenu, {330.0f, 880.0f});
    menuWallet.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    menuWallet.SetAnchoredPosition({330.0f - 540.0f, 880.0f - 960.0f});
    engine::RectTransform& runWallet = CoinTotal(world, gameplay, {330.0f, 560.0f});
    // Kept at its distance from the right edge as well: a wide window puts it beside the near-miss
    // caption's flight up the middle instead of across it.
    runWallet.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    runWallet.SetAnchoredPosition({330.0f - 540.0f, 560.0f - 960.0f});
    // Out of sight while the continue popup is up: its header covers the wallet's row but for the
    // pill's end, which peeked out beside it.
    if (auto* boards = world.FindObjectOfType<Tarvik::BoardManager>())
        boards->OnBoardShow.Join([wallet = engine::Ref<engine::Entity>(&runWallet.entity())](Tarvik::BoardManager::Board shown) {
            if (engine::Entity* pill = wallet.Get()) pill->SetActive(shown != Tarvik::BoardManager::Board::continueGamePopup);
        });
    Points(world, gameplay);
    Combo(world, gameplay.transform());
    BonusBanner(world, gameplay.transform());
    NearMiss(world, gameplay.transform());
}

void Register(engine::World& world) {
    world.templates().Register(nearMissCaptionPath, BuildNearMissCaption);
}

} // namespace content::ScoringUi
