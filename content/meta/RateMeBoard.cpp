/*
 * Puts together the popup that asks the player for a yes or a no and ties each answer to
 * RateMeController. The controller is created first, on an entity of its own, so that both buttons
 * can join its methods. The card slides in from one side and the answers from the other.
 */
#include "content/meta/RateMeBoard.h"

#include "content/looks/UiLook.h"
#include "content/ui/BoardKit.h"
#include "content/ui/UiKit.h"
#include "engine/text/Texts.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BoardAnim.h"
#include "game/meta/RateMeController.h"

namespace content::RateMeBoard {

using Tarvik::GuiRectAnim;
using UiKit::Rgba;

Tarvik::BoardAnim& Build(engine::World& world, engine::Transform& canvas) {
    auto& rateMe = world.CreateEntity("RateMeController").AddComponent<Tarvik::RateMeController>();
    Tarvik::BoardAnim& board = BoardKit::NewBoard(world, canvas, "RateMePopup", true);
    BoardKit::Dimmer(world, board, Rgba(0, 0, 0, 0.55f));
    engine::RectTransform& card = UiKit::Rect(world, "Card", board.transform(), {860.0f, 560.0f}, {0.0f, 60.0f});
    UiLook::Panel(UiKit::AddImage(card, Rgba(250, 250, 252)));
    BoardKit::Panel(board, card, GuiRectAnim::AnimDirection::up);
    UiKit::AddText(UiKit::Rect(world, "Title", card.transform(), {800.0f, 120.0f}, {0.0f, 150.0f}), engine::Texts::Get("rate.title"), 72,
                   Rgba(40, 44, 60));
    UiKit::AddText(UiKit::Rect(world, "Stars", card.transform(), {800.0f, 100.0f}, {0.0f, 20.0f}), engine::Texts::Get("rate.ask"), 52,
                   Rgba(255, 170, 0));

    // The answers hang on the board, not on the card, so that they can slide as controls. Their
    // place is therefore tied to the card's by numbers alone: the card's lower edge is at 60 - 280
    // = -220 and the row's at -130 - 85 = -215. Move one and the other has to follow.
    engine::RectTransform& panel = UiKit::Rect(world, "Answers", board.transform(), {760.0f, 170.0f}, {0.0f, -130.0f});
    BoardKit::Panel(board, panel, GuiRectAnim::AnimDirection::down, true);
    engine::Button& yes = BoardKit::CaptionButton(world, "YesButton", panel.transform(), {340.0f, 150.0f}, {190.0f, 0.0f},
                                                  Rgba(76, 175, 80), engine::Texts::Get("rate.like"), 64);
    yes.onClick.Join(&rateMe, &Tarvik::RateMeController::Button_YES);
    engine::Button& no = BoardKit::CaptionButton(world, "NoButton", panel.transform(), {340.0f, 150.0f}, {-190.0f, 0.0f},
                                                 Rgba(150, 150, 150), engine::Texts::Get("rate.dislike"), 64);
    no.onClick.Join(&rateMe, &Tarvik::RateMeController::Button_NO);
    return board;
}

} // namespace content::RateMeBoard
