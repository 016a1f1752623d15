/*
 * Assembles boards from shared parts: a stretched root that carries the BoardAnim, a fading
 * backdrop, sliding panels and captioned buttons. NewBoard comes first, because Dimmer and Slide
 * add their animations to the board it returns. The board's lists hold plain pointers to those
 * components, so a listed component has to live as long as the board uses it.
 */
#include "content/meta/MetaBoardKit.h"

#include "content/looks/UiLook.h"
#include "content/main/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/GuiImageAnim.h"

namespace content::MetaBoardKit {

Tarvik::BoardAnim& NewBoard(engine::World& world, engine::Transform& canvas, const std::string& name, bool popup) {
    engine::RectTransform& root = UiKit::Stretch(world, name, canvas);
    auto& board = root.entity().AddComponent<Tarvik::BoardAnim>();
    board.dontHideOther = popup;
    return board;
}

void Dimmer(engine::World& world, Tarvik::BoardAnim& board, const engine::Color& color) {
    engine::RectTransform& rect = UiKit::Stretch(world, "Dimmer", board.transform());
    UiKit::AddImage(rect, color);
    auto& fade = rect.entity().AddComponent<Tarvik::GuiImageAnim>();
    fade.speed = boardSpeed;
    board.guiImageAnims.push_back(&fade);
}

// The flag picks one list, not both: true files the animation under controllsAnims, false under
// guiRectAnims. The returned reference lets the caller adjust it further.
Tarvik::GuiRectAnim& Slide(Tarvik::BoardAnim& board, engine::RectTransform& rect, Tarvik::GuiRectAnim::AnimDirection from,
                           bool control) {
    auto& anim = rect.entity().AddComponent<Tarvik::GuiRectAnim>();
    anim.myDirection = from;
    anim.speed = boardSpeed;
    (control ? board.controllsAnims : board.guiRectAnims).push_back(&anim);
    return anim;
}

// The button comes back with no listener joined, so the caller has to wire onClick.
engine::Button& LabelButton(engine::World& world, const std::string& name, engine::Transform& parent,
                            const engine::Vector2& size, const engine::Vector2& at, const engine::Color& color,
                            const std::string& caption, int fontSize) {
    engine::RectTransform& rect = UiKit::Rect(world, name, parent, size, at);
    UiLook::Button(UiKit::AddImage(rect, color));
    auto& button = rect.entity().AddComponent<engine::Button>();
    UiKit::AddText(UiKit::Stretch(world, "Caption", rect.transform()), caption, fontSize, UiKit::Rgba(255, 255, 255));
    return button;
}

} // namespace content::MetaBoardKit
