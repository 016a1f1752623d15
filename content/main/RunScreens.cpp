#include "content/main/RunScreens.h"

#include "content/effects/Effects.h"
#include "content/looks/UiLook.h"
#include "content/ui/BoardKit.h"
#include "content/ui/UiKit.h"
#include "engine/math/QuaternionMath.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/text/Texts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "game/core/GameManager.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/ButtonShine.h"
#include "game/ui/ContinueGameController.h"
#include "game/ui/ResultPageParticleController.h"
#include "game/ui/ResultScreenAnim.h"
#include "game/ui/ResultScreenController.h"
#include "game/widgets/ScaleAnim.h"

#include <string>

namespace content::RunScreens {

using engine::Vector2;
using Tarvik::BoardAnim;
using Direction = Tarvik::GuiRectAnim::AnimDirection;
using UiKit::Rgba;

namespace {

const engine::Color white = Rgba(255, 255, 255);
const engine::Color gold = Rgba(255, 204, 51);
// The timer of the continue popup repeats this dark blue with other alphas, so a change of tone
// has to be made there too.
const engine::Color cardColor = Rgba(24, 30, 52, 0.92f);
const engine::Color green = Rgba(46, 184, 92);
const engine::Color soft = Rgba(190, 200, 225);

// A big button that breathes, with a shine stripe sweeping over it now and then.
engine::Button& LivelyButton(engine::World& world, engine::RectTransform& rect, const std::string& text,
                             int fontSize, const engine::Color& color, engine::Text** label = nullptr) {
    const Vector2 size = rect.sizeDelta();
    // The stripe must be the button's first child.
    // Thin and faint: between sweeps it rests at an edge, where it reads as a highlight.
    engine::RectTransform& stripe = UiKit::Rect(world, "Shine", rect.transform(), {26.0f, size.y});
    engine::Image& streak = UiKit::AddImage(stripe, Rgba(255, 255, 255, 0.22f));
    streak.raycastTarget = false;
    UiLook::Face(streak, 13.0f);
    engine::Button& button = BoardKit::TextButton(world, rect, text, fontSize, color, label);
    auto& shine = rect.entity().AddComponent<Tarvik::ButtonShine>();
    shine.pos0 = {-size.x * 0.5f + 13.0f, 0.0f, 0.0f};
    shine.pos1 = {size.x * 0.5f - 13.0f, 0.0f, 0.0f};
    shine.factor = 1.0f;
    rect.entity().AddComponent<Tarvik::ScaleAnim>();
    return button;
}

// One row of a stats card: a label on the left, its figure on the right.
engine::Text& StatRow(engine::World& world, engine::Transform& card, const std::string& name, const std::string& label,
                      float y, const engine::Color& valueColor) {
    // Label and figure are boxes 380 wide, centred 200 to either side: they span -390 to -10 and
    // 10 to 390, which leaves a gap of 20 and fits a card 900 wide. Only the figure is returned,
    // since the label's text is fixed.
    UiKit::AddText(UiKit::Rect(world, name + "Label", card, {380.0f, 110.0f}, {-200.0f, y}), label, 64, soft);
    return UiKit::AddText(UiKit::Rect(world, name + "Value", card, {380.0f, 110.0f}, {200.0f, y}), "0", 80,
                          valueColor);
}

} // namespace

BoardAnim& BuildContinuePopup(engine::World& world, engine::Transform& canvas) {
    BoardAnim& board = BoardKit::NewBoard(world, canvas, "ContinueGamePopup", true);
    BoardKit::Dimmer(world, board, Rgba(0, 0, 0, 0.6f));
    auto& popup = world.CreateEntity("ContinueGameController").AddComponent<Tarvik::ContinueGameController>();
    popup.crashBeat = 0.8f; // the explosion in clear view first, then the dimmer and the panels

    // The header: the level, how much of it is done, one marker per platform.
    // Under the gameplay board's level label and bar, which stay in view above it.
    engine::RectTransform& header = BoardKit::Card(world, "Header", board.transform(), {960.0f, 400.0f}, {}, cardColor);
    BoardKit::AnchorEdge(header, +1, 540.0f);
    BoardKit::Panel(board, header, Direction::up);
    popup.levelTxt = &UiKit::AddText(UiKit::Rect(world, "LevelTxt", header.transform(), {900.0f, 130.0f}, {0.0f, 115.0f}),
                                     engine::Texts::Format("continue.level", 1), 110, white);
    popup.parkedTxt = &UiKit::AddText(UiKit::Rect(world, "ParkedTxt", header.transform(), {900.0f, 100.0f}, {0.0f, 0.0f}),
                                      engine::Texts::Format("continue.progress", 0), 76, gold);
    for (int i = 0; i < 4; ++i) {
        const Vector2 at{-225.0f + 150.0f * static_cast<float>(i), -115.0f};
        engine::RectTransform& slot = UiKit::Rect(world, "ChunkSlot" + std::to_string(i), header.transform(), {96.0f, 96.0f}, at);
        UiLook::Face(UiKit::AddImage(slot, Rgba(255, 255, 255, 0.18f)), 22.0f);
        slot.entity().GetComponent<engine::Image>()->raycastTarget = false;
        engine::RectTransform& lit = UiKit::Rect(world, "Chunk", slot.transform(), {72.0f, 72.0f});
        engine::Image& marker = UiKit::AddImage(lit, i == 3 ? Rgba(255, 120, 40) : gold);
        marker.raycastTarget = false;
        UiLook::Face(marker, 16.0f);
        popup.chunks.push_back(&marker);
    }

    // The offer: a ring that empties over ten seconds around the question.
    engine::RectTransform& timer = UiKit::Rect(world, "TimerCircle", board.transform(), {600.0f, 600.0f}, {0.0f, -110.0f});
    engine::Image& dial = UiKit::AddImage(timer, Rgba(24, 30, 52, 0.85f));
    dial.raycastTarget = false;
    dial.icon = engine::ImageIcon::disc;
    dial.shadow = true;
    engine::RectTransform& ringRect = UiKit::Rect(world, "Ring", timer.transform(), {560.0f, 560.0f});
    engine::Image& ring = UiKit::AddImage(ringRect, gold);
    ring.type = engine::ImageType::filled;
    ring.fillMethod = engine::FillMethod::radial360;
    ring.fillOrigin = 2;
    ring.raycastTarget = false;
    ring.icon = engine::ImageIcon::ring;
    popup.gameoverPopupTimer = &ring;
    engine::RectTransform& inner = UiKit::Rect(world, "Inner", timer.transform(), {470.0f, 470.0f});
    engine::Image& face = UiKit::AddImage(inner, Rgba(24, 30, 52));
    face.raycastTarget = false;
    face.icon = engine::ImageIcon::disc;
    UiKit::AddText(UiKit::Rect(world, "Ask", inner.transform(), {460.0f, 120.0f}, {0.0f, 40.0f}), engine::Texts::Get("continue.ask"), 84, white);
    UiKit::AddText(UiKit::Rect(world, "Hint", inner.transform(), {460.0f, 80.0f}, {0.0f, -70.0f}), engine::Texts::Get("continue.hint"), 50, soft);
    popup.timerCircle = &BoardKit::Loose(timer, Direction::right);

    engine::RectTransform& resume = UiKit::Rect(world, "ContinueButton", board.transform(), {780.0f, 200.0f}, {0.0f, -540.0f});
    engine::Button& resumeButton = LivelyButton(world, resume, engine::Texts::Get("continue.resume"), 76, green);
    resumeButton.onClick.Join(&popup, &Tarvik::ContinueGameController::Button_Resume);
    resumeButton.onClick.Join(&popup, &Tarvik::ContinueGameController::VideoAdWatchedSuccesfull);
    popup.continueButton = &BoardKit::Loose(resume, Direction::down);

    // The numbers of the run, in the offer's place once it is gone.
    engine::RectTransform& stats = BoardKit::Card(world, "StatsPanel", board.transform(), {900.0f, 560.0f}, {0.0f, -110.0f}, cardColor);
    UiKit::AddText(UiKit::Rect(world, "Title", stats.transform(), {860.0f, 100.0f}, {0.0f, 200.0f}), engine::Texts::Get("continue.stats_title"), 66, white);
    popup.parkedCarsValue = &StatRow(world, stats.transform(), "Parked", engine::Texts::Get("continue.parked"), 70.0f, white);
    popup.missesValue = &StatRow(world, stats.transform(), "Misses", engine::Texts::Get("stats.near_misses"), -50.0f, white);
    popup.coinsValue = &StatRow(world, stats.transform(), "Coins", engine::Texts::Get("stats.coins"), -170.0f, gold);
    popup.statsPanel = &BoardKit::Loose(stats, Direction::left);

    engine::RectTransform& noThanx = UiKit::Rect(world, "NoThanxButton", board.transform(), {660.0f, 140.0f});
    BoardKit::AnchorEdge(noThanx, -1, 230.0f); // clear of a banner along the bottom
    BoardKit::TextButton(world, noThanx, engine::Texts::Get("continue.no_thanks"), 58, Rgba(120, 128, 150, 0.9f))
        .onClick.Join(&popup, &Tarvik::ContinueGameController::Button_Restart);
    popup.noThanxButton = &BoardKit::Loose(noThanx, Direction::down);

    // Kept hidden: a way to buy the ads off has no shop to go to here.
    engine::RectTransform& noAds = UiKit::Rect(world, "NoAdsButton", board.transform(), {260.0f, 110.0f}, {0.0f, -560.0f});
    BoardKit::TextButton(world, noAds, engine::Texts::Get("continue.no_ads"), 48, Rgba(200, 80, 80));
    popup.noAdsButton = &BoardKit::Loose(noAds, Direction::down);
    return board;
}

namespace {

Tarvik::ResultPageParticleController& BuildCelebration(engine::World& world) {
    // In front of the camera, so the bursts are seen wherever the win left it.
    engine::Camera* camera = world.FindObjectOfType<engine::Camera>();
    // Without a camera the root gets no parent, and the local position below then counts as a
    // world position.
    engine::Entity& root = world.CreateEntity("ResultPageParticles", camera ? &camera->transform() : nullptr);
    // High in the view, around the title, where no card covers them.
    root.transform().SetLocalPosition({0.0f, 8.0f, 30.0f});
    const engine::Color colors[] = {Rgba(255, 204, 51), Rgba(255, 90, 90), Rgba(90, 200, 255), Rgba(140, 240, 120)};
    int i = 0;
    for (const engine::Color& color : colors) {
        engine::Entity& burst = world.CreateEntity("Burst" + std::to_string(i++), &root.transform());
        // All four bursts start from the root's own position and differ only in colour, so moving
        // the root moves the whole celebration.
        burst.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        Effects::AddCelebrationBurst(burst, color);
    }
    auto& particles = root.AddComponent<Tarvik::ResultPageParticleController>();
    // Done last, with the bursts already in place as children: they go inactive together with the
    // root and stay so until it is activated. The returned reference remains usable meanwhile.
    root.SetActive(false);
    return particles;
}

} // namespace

BoardAnim& BuildResultScreen(engine::World& world, engine::Transform& canvas) {
    BoardAnim& board = BoardKit::NewBoard(world, canvas, "ResultScreen", false);
    BoardKit::Dimmer(world, board, Rgba(10, 14, 30, 0.5f));
    auto& result = world.CreateEntity("ResultScreenController").AddComponent<Tarvik::ResultScreenController>();
    auto& countUp = board.entity().AddComponent<Tarvik::ResultScreenAnim>();
    result.resultScreenAnim = &countUp;

    engine::RectTransform& header = UiKit::Rect(world, "Header", board.transform(), {1000.0f, 320.0f});
    BoardKit::AnchorEdge(header, +1, 260.0f);
    BoardKit::Panel(board, header, Direction::up);
    UiKit::AddText(UiKit::Rect(world, "Title", header.transform(), {1000.0f, 190.0f}, {0.0f, 50.0f}), engine::Texts::Get("result.title"), 160, gold);
    result.levelTxt = &UiKit::AddText(UiKit::Rect(world, "LevelTxt", header.transform(), {900.0f, 100.0f}, {0.0f, -100.0f}),
                                      engine::Texts::Format("level.label", 1), 76, white);

    engine::RectTransform& score = BoardKit::Card(world, "ScorePanel", board.transform(), {900.0f, 340.0f}, {0.0f, 300.0f}, cardColor);
    BoardKit::Panel(board, score, Direction::left);
    UiKit::AddText(UiKit::Rect(world, "Label", score.transform(), {860.0f, 90.0f}, {0.0f, 100.0f}), engine::Texts::Get("result.score"), 60, soft);
    engine::RectTransform& scoreFigure = UiKit::Rect(world, "Score", score.transform(), {860.0f, 190.0f}, {0.0f, -40.0f});
    engine::Text& scoreText = UiKit::AddText(scoreFigure, "0", 160, white);
    countUp.scoreTxt = &scoreText;
    result.pointsTxt = &scoreText;
    countUp.scoreTrans.push_back(&scoreFigure.transform());

    engine::RectTransform& badge = UiKit::Rect(world, "BestScore", board.transform(), {330.0f, 110.0f}, {290.0f, 490.0f});
    UiKit::AddImage(badge, Rgba(235, 70, 60)).raycastTarget = false;
    UiKit::AddText(UiKit::Rect(world, "Text", badge.transform(), {330.0f, 110.0f}), engine::Texts::Get("result.new_best"), 60, white);
    countUp.bestScoreAnim = &BoardKit::Loose(badge, Direction::right);

    engine::RectTransform& stats = BoardKit::Card(world, "StatsPanel", board.transform(), {900.0f, 420.0f}, {0.0f, -120.0f}, cardColor);
    BoardKit::Panel(board, stats, Direction::right);
    result.carsCountTxt = &StatRow(world, stats.transform(), "Cars", engine::Texts::Get("result.cars"), 120.0f, white);
    result.nearMissesCountTxt = &StatRow(world, stats.transform(), "Misses", engine::Texts::Get("stats.near_misses"), 0.0f, white);
    engine::Text& coins = StatRow(world, stats.transform(), "Coins", engine::Texts::Get("stats.coins"), -120.0f, gold);
    countUp.coinsTxt = &coins;
    countUp.coinsTrans.push_back(&coins.transform());

    // The offer and the shop hint share the place under the numbers; one of them at most shows.
    engine::RectTransform& doubleCoins = UiKit::Rect(world, "DoubleCoins", board.transform(), {780.0f, 180.0f}, {0.0f, -470.0f});
    engine::Button& doubleButton = LivelyButton(world, doubleCoins, "", 56, Rgba(245, 140, 30));
    engine::RectTransform& shadow = UiKit::Rect(world, "ValueShadow", doubleCoins.transform(), {300.0f, 90.0f}, {204.0f, -4.0f});
    result.doubleCoinsButtonValueTxtShadow = &UiKit::AddText(shadow, engine::Texts::Format("result.coins_value", 300), 64, Rgba(90, 40, 0));
    UiKit::AddText(UiKit::Rect(world, "Offer", doubleCoins.transform(), {440.0f, 90.0f}, {-150.0f, 0.0f}), engine::Texts::Get("result.double_coins"), 60, white);
    result.doubleCoinsButtonValueTxt =
        &UiKit::AddText(UiKit::Rect(world, "Value", doubleCoins.transform(), {300.0f, 90.0f}, {200.0f, 0.0f}), engine::Texts::Format("result.coins_value", 300), 64, gold);
    doubleButton.onClick.Join(&result, &Tarvik::ResultScreenController::DoubleCoinsSuccess);
    result.showDoubleCoinsObject = &BoardKit::Loose(doubleCoins, Direction::down);
    countUp.showDoubleCoinsObject = result.showDoubleCoinsObject;

    engine::RectTransform& newItem = UiKit::Rect(world, "NewItem", board.transform(), {780.0f, 160.0f}, {0.0f, -470.0f});
    // It looks like a button, so it is one: a tap opens the shop where the car is for sale.
    engine::Button& newItemButton = BoardKit::ButtonFace(newItem, Rgba(90, 120, 220));
    if (auto* game = world.FindObjectOfType<Tarvik::GameManager>())
        newItemButton.onClick.Join(game, &Tarvik::GameManager::ButtonShowShop);
    UiKit::AddText(UiKit::Rect(world, "Text", newItem.transform(), {760.0f, 100.0f}), engine::Texts::Get("result.new_car"), 60, white);
    auto& picture = UiKit::Rect(world, "Car", newItem.transform(), {150.0f, 110.0f}, {-310.0f, 0.0f}).entity().AddComponent<engine::UiMesh>();
    picture.raycastTarget = false;
    // Still locked: drawn as the shop draws a locked car, dark, turned to show its side.
    picture.color = Rgba(0, 0, 0);
    picture.rotation = engine::QuaternionMath::Euler(-22.0f, 0.0f, 0.0f) * engine::QuaternionMath::Euler(0.0f, 35.0f, 0.0f);
    result.newItemImage = &picture;
    result.newItemObject = &BoardKit::Loose(newItem, Direction::left);

    // The shop's button joins this row on the left (it is added with the shop).
    engine::RectTransform& next = UiKit::Rect(world, "NextButton", board.transform(), {560.0f, 180.0f}, {130.0f, 0.0f});
    BoardKit::AnchorEdge(next, -1, 290.0f);
    engine::Text* nextLabel = nullptr;
    LivelyButton(world, next, engine::Texts::Get("result.next_level"), 84, green, &nextLabel)
        .onClick.Join(&result, &Tarvik::ResultScreenController::Button_HideResultScreen);
    UiLook::Icon(world, "PlayIcon", next.transform(), engine::ImageIcon::play, 64.0f, {200.0f, 0.0f}, white);
    // The label stays centred and clear of the icon: a longer word shrinks rather than run under it.
    nextLabel->rectTransform()->SetSizeDelta({330.0f, 180.0f});
    BoardKit::Panel(board, next, Direction::down, true);

    countUp.resultScreenParticles = &BuildCelebration(world);
    // The figures pulse up and back while points are added, then swell once at the end.
    countUp.scaleUpLoopAnim = engine::AnimationCurve({{0.0f, 1.0f}, {1.0f / 6.0f, 1.15f}, {1.0f / 3.0f, 1.0f}});
    countUp.scaleUpAnim = engine::AnimationCurve({{0.0f, 1.0f}, {0.4f, 1.3f}, {1.0f, 1.0f}});
    return board;
}

} // namespace content::RunScreens
