#include "content/main/BoardsBuilder.h"

#include "content/looks/UiLook.h"
#include "content/main/RunScreens.h"
#include "content/meta/DailyBonusBoard.h"
#include "content/meta/RateMeBoard.h"
#include "content/meta/ShopBoard.h"
#include "content/ui/BoardKit.h"
#include "content/ui/UiKit.h"
#include "engine/text/Texts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/GuiImageAnim.h"
#include "game/ui/GuiRectAnim.h"
#include "game/ui/HandAnim.h"
#include "game/ui/LoadingTxtAnim.h"
#include "game/ui/TapHint.h"
#include "game/ui/TapToPlayAnim.h"

#include <string>
#include <vector>

namespace content::BoardsBuilder {

using engine::Vector2;
using Tarvik::BoardAnim;
using Tarvik::GuiRectAnim;
using UiKit::Rgba;

namespace {

const engine::Color white = Rgba(255, 255, 255);
const engine::Color ink = Rgba(40, 44, 60);

using BoardKit::Dimmer;
using BoardKit::NewBoard;
using BoardKit::Panel;

// A placeholder board: a dimmer and a card with its title, for screens still to come.
BoardAnim& TitledBoard(engine::World& world, engine::Transform& canvas, const std::string& name,
                       const std::string& title, bool popup) {
    BoardAnim& board = NewBoard(world, canvas, name, popup);
    Dimmer(world, board, Rgba(0, 0, 0, 0.55f));
    engine::RectTransform& card = UiKit::Rect(world, "Card", board.transform(), {860.0f, 640.0f});
    UiLook::Panel(UiKit::AddImage(card, Rgba(250, 250, 252)));
    UiKit::AddText(UiKit::Rect(world, "Title", card.transform(), {800.0f, 140.0f}, {0.0f, 180.0f}), title, 72, ink);
    Panel(board, card, GuiRectAnim::AnimDirection::up);
    return board;
}

// A pointing hand under the tap text that presses and lifts: two frames of the hand icon, the
// pressed one with a ripple ring where the finger touches.
void Hand(engine::World& world, engine::Transform& parent) {
    engine::RectTransform& hand = UiKit::Rect(world, "Hand", parent, {200.0f, 200.0f}, {0.0f, -190.0f});
    auto& anim = hand.entity().AddComponent<Tarvik::HandAnim>();
    auto frame = [&](const char* name, float lift, bool ripple, std::vector<engine::Ref<engine::Image>>& images) {
        auto piece = [&](const char* part, Vector2 size, Vector2 at, const engine::Color& color) {
            engine::Image& image = UiKit::AddImage(UiKit::Rect(world, std::string(name) + part, hand.transform(), size, at), color);
            image.raycastTarget = false;
            images.push_back(&image);
        };
        if (ripple) piece("Ripple", {110.0f, 110.0f}, {-18.0f, 80.0f}, Rgba(255, 255, 255, 0.6f));
        piece("Hand", {200.0f, 200.0f}, {0.0f, lift}, white);
        images.back()->icon = engine::ImageIcon::hand;
        if (ripple) images.front()->icon = engine::ImageIcon::ring;
    };
    frame("Up", 24.0f, false, anim.frame0);
    frame("Down", 0.0f, true, anim.frame1);
}

BoardAnim& MainMenu(engine::World& world, engine::Transform& canvas) {
    BoardAnim& board = NewBoard(world, canvas, "MainMenu", false);
    engine::RectTransform& title = UiKit::Rect(world, "Title", board.transform(), {1000.0f, 220.0f});
    BoardKit::AnchorEdge(title, +1, 320.0f);
    UiLook::Outline(UiKit::AddText(title, "Tarvik", 150, white));
    Panel(board, title, GuiRectAnim::AnimDirection::up);
    engine::RectTransform& tap = UiKit::Rect(world, "TapToPlay", board.transform(), {900.0f, 140.0f});
    BoardKit::AnchorEdge(tap, -1, 420.0f);
    Panel(board, tap, GuiRectAnim::AnimDirection::down);
    // The hint on a holder of its own inside the sliding panel: it is shown only while a tap can
    // start the run (the first barrier green), so a refused tap never meets an inviting hint.
    engine::RectTransform& hint = UiKit::Stretch(world, "Hint", tap.transform());
    // A dark pill that does not fade: the pulsing white text sits over the grey road, where at its
    // faintest it read as pale grey. Narrow enough to keep clear of the menu's side buttons.
    engine::RectTransform& backing = UiKit::Rect(world, "Backing", hint.transform(), {540.0f, 120.0f});
    UiLook::Face(UiKit::AddImage(backing, Rgba(16, 20, 36, 0.6f)), 60.0f);
    backing.entity().GetComponent<engine::Image>()->raycastTarget = false;
    engine::RectTransform& label = UiKit::Stretch(world, "Label", hint.transform());
    UiLook::Outline(UiKit::AddText(label, engine::Texts::Get("menu.tap_to_start"), 72, white)); // within the pill in both languages
    label.entity().AddComponent<Tarvik::TapToPlayAnim>().minAlpha = 0.6f; // a pulse, never a fade-out
    Hand(world, hint.transform());
    if (auto* game = world.FindObjectOfType<Tarvik::GameManager>()) game->tapToPlayHint = &hint.entity();
    return board;
}

BoardAnim& LoadingScreen(engine::World& world, engine::Transform& canvas) {
    BoardAnim& board = NewBoard(world, canvas, "LoadingScreen", false);
    Dimmer(world, board, Rgba(34, 44, 72));
    engine::RectTransform& label = UiKit::Rect(world, "Loading", board.transform(), {800.0f, 140.0f});
    UiKit::AddText(label, engine::Texts::Get("menu.loading"), 80, white);
    auto& dots = label.entity().AddComponent<Tarvik::LoadingTxtAnim>();
    dots.txt = engine::Texts::Get("menu.loading");
    dots.suffixes = {"", ".", "..", "..."};
    Panel(board, label, GuiRectAnim::AnimDirection::down);
    return board;
}

BoardAnim& Gameplay(engine::World& world, engine::Transform& canvas, Tarvik::LevelManager& levels) {
    BoardAnim& board = NewBoard(world, canvas, "Gameplay", false);
    engine::RectTransform& top = UiKit::Rect(world, "TopBar", board.transform(), {1000.0f, 260.0f});
    BoardKit::AnchorEdge(top, +1, 180.0f);
    Panel(board, top, GuiRectAnim::AnimDirection::up);
    levels.levelTxt = &UiKit::AddText(UiKit::Rect(world, "LevelLabel", top.transform(), {600.0f, 110.0f}, {0.0f, 60.0f}),
                                      engine::Texts::Format("level.label", 1), 72, white);
    UiLook::Outline(*levels.levelTxt);

    const float barWidth = 720.0f;
    engine::RectTransform& bar = UiKit::Rect(world, "ProgressBar", top.transform(), {barWidth, 40.0f}, {0.0f, -50.0f});
    UiLook::Face(UiKit::AddImage(bar, Rgba(0, 0, 0, 0.35f)), 20.0f);
    engine::Image& fill = UiKit::AddImage(UiKit::Stretch(world, "Fill", bar.transform()), Rgba(255, 204, 51));
    UiLook::Face(fill, 20.0f);
    fill.type = engine::ImageType::filled;
    fill.fillMethod = engine::FillMethod::horizontal;
    levels.levelStepsFill = &fill;
    levels.levelStepsFillTriggers = {0.0f, 0.34f, 0.67f, 1.0f};

    // One dot per platform along the bar; the bonus platform gets the big one at the end.
    for (int chunk = 0; chunk < 3; ++chunk) {
        const float x = -barWidth * 0.5f + barWidth * levels.levelStepsFillTriggers[chunk];
        engine::RectTransform& dot = UiKit::Rect(world, "ChunkIndicator" + std::to_string(chunk), bar.transform(),
                                                 {56.0f, 56.0f}, {x, 0.0f});
        UiKit::AddImage(dot, white).icon = engine::ImageIcon::disc;
        levels.chunkIndicators.push_back(&dot.entity());
    }
    engine::RectTransform& special = UiKit::Rect(world, "SpecialChunkIndicator", bar.transform(), {84.0f, 84.0f},
                                                 {barWidth * 0.5f, 0.0f});
    UiKit::AddImage(special, Rgba(255, 120, 40)).icon = engine::ImageIcon::disc;
    levels.specialChunkIndicator = &special.entity();

    // The first levels' lesson: tap car by car, not one long hold. Just under the praise caption
    // (WowTxt, 420 above the centre, 180 high), so the two never meet on any shape; low down it would
    // cover the queue, the barrier and the go/wait marker. Tall enough for the English on two lines.
    engine::RectTransform& hint = UiKit::Rect(world, "TapHint", board.transform(), {820.0f, 160.0f}, {0.0f, 230.0f});
    UiLook::Face(UiKit::AddImage(hint, Rgba(0, 0, 0, 0.35f)), 55.0f);
    hint.entity().GetComponent<engine::Image>()->raycastTarget = false;
    engine::Text& words = UiKit::AddText(UiKit::Stretch(world, "Text", hint.transform()), engine::Texts::Get("menu.first_hint_short"), 60, white);
    UiLook::Outline(words);
    auto& lesson = board.entity().AddComponent<Tarvik::TapHint>();
    lesson.hint = &hint.entity();
    lesson.hintText = &words;
    lesson.tapWords = engine::Texts::Get("menu.first_hint_short");
    lesson.trainWords = engine::Texts::Get("menu.first_hint");
    return board;
}

} // namespace

void Build(engine::World& world, engine::Transform& canvas, Tarvik::BoardManager& boards,
           Tarvik::LevelManager& levels) {
    boards.boards = {
        &MainMenu(world, canvas),
        &RunScreens::BuildContinuePopup(world, canvas),
        &ShopBoard::Build(world, canvas),
        &LoadingScreen(world, canvas),
        &Gameplay(world, canvas, levels),
        &RunScreens::BuildResultScreen(world, canvas),
        &TitledBoard(world, canvas, "WaitForPM", engine::Texts::Get("menu.please_wait"), false),
        &DailyBonusBoard::Build(world, canvas),
        &RateMeBoard::Build(world, canvas),
    };
    // The gameplay board (level label, progress) lies under every other board, so a popup's dimmer
    // darkens it too instead of leaving the label bright on top.
    boards.boards[static_cast<size_t>(Tarvik::BoardManager::Board::gameplay)]->transform().SetSiblingIndex(0);
    // Popups lie over the board they leave visible: they are drawn last.
    for (Tarvik::BoardAnim* board : boards.boards)
        if (board->dontHideOther) board->transform().SetSiblingIndex(canvas.childCount() - 1);
}

} // namespace content::BoardsBuilder
