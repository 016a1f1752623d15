/*
 * Assembles the shared parts of boards from UiKit rectangles, adding the animation, image and
 * button components they need. Panel and Dimmer also enter their animations in the board's lists,
 * while Loose leaves its animation to the caller. AnchorEdge and KeepToSide re-anchor a rectangle
 * already placed from the centre; when both are used, AnchorEdge goes first, because it puts the
 * horizontal anchors back to the middle.
 */
#include "content/ui/BoardKit.h"

#include "content/looks/UiLook.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/GuiImageAnim.h"

namespace content::BoardKit {

using Tarvik::BoardAnim;
using Tarvik::GuiRectAnim;

BoardAnim& NewBoard(engine::World& world, engine::Transform& canvas, const std::string& name, bool popup) {
    engine::RectTransform& root = UiKit::Stretch(world, name, canvas);
    auto& board = root.entity().AddComponent<BoardAnim>();
    board.dontHideOther = popup;
    return board;
}

// The animation goes into exactly one of the board's two lists, chosen by `control`. The list
// holds a plain pointer to the component on the rectangle's entity.
GuiRectAnim& Panel(BoardAnim& board, engine::RectTransform& rect, GuiRectAnim::AnimDirection from, bool control) {
    auto& anim = rect.entity().AddComponent<GuiRectAnim>();
    anim.myDirection = from;
    anim.speed = boardSpeed;
    (control ? board.controllsAnims : board.guiRectAnims).push_back(&anim);
    return anim;
}

// No board list receives this animation, so whoever calls this must keep the reference and drive
// it.
GuiRectAnim& Loose(engine::RectTransform& rect, GuiRectAnim::AnimDirection from) {
    auto& anim = rect.entity().AddComponent<GuiRectAnim>();
    anim.myDirection = from;
    anim.speed = boardSpeed;
    anim.disableObjectOnHide = true;
    anim.hideImmediatelyAtAwake = true;
    return anim;
}

void Dimmer(engine::World& world, BoardAnim& board, const engine::Color& color) {
    engine::RectTransform& rect = UiKit::Stretch(world, "Dimmer", board.transform());
    UiKit::AddImage(rect, color);
    auto& fade = rect.entity().AddComponent<Tarvik::GuiImageAnim>();
    fade.speed = boardSpeed;
    board.guiImageAnims.push_back(&fade);
}

engine::RectTransform& Card(engine::World& world, const std::string& name, engine::Transform& parent,
                            const engine::Vector2& size, const engine::Vector2& at, const engine::Color& color) {
    engine::RectTransform& rim = UiKit::Rect(world, name, parent, size, at);
    // The rim is the face colour at 70 percent with the same alpha. Neither image of the card is a
    // raycast target, so the card takes no pointer hits itself.
    engine::Image& edge = UiKit::AddImage(rim, engine::Color(color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a));
    edge.raycastTarget = false;
    UiLook::Panel(edge);
    // The face is 16 units smaller in both directions and centred, which leaves 8 units of rim per
    // side: a 400 x 200 card has a 384 x 184 face.
    engine::RectTransform& face = UiKit::Rect(world, "Face", rim.transform(), size - engine::Vector2(16.0f));
    engine::Image& surface = UiKit::AddImage(face, color);
    surface.raycastTarget = false;
    UiLook::Face(surface, 32.0f);
    return rim;
}

engine::Button& ButtonFace(engine::RectTransform& rect, const engine::Color& color) {
    UiLook::Button(UiKit::AddImage(rect, color));
    return rect.entity().AddComponent<engine::Button>();
}

engine::Button& TextButton(engine::World& world, engine::RectTransform& rect, const std::string& text, int fontSize,
                           const engine::Color& color, engine::Text** label) {
    engine::Button& button = ButtonFace(rect, color);
    // The label copies the size the rectangle has now, so size the rectangle before calling. It
    // does not follow later changes, unlike the stretched caption in CaptionButton.
    engine::RectTransform& box = UiKit::Rect(world, "Label", rect.transform(), rect.sizeDelta());
    engine::Text& written = UiKit::AddText(box, text, fontSize, UiKit::Rgba(255, 255, 255));
    if (label) *label = &written;
    return button;
}

engine::Button& CaptionButton(engine::World& world, const std::string& name, engine::Transform& parent,
                              const engine::Vector2& size, const engine::Vector2& at, const engine::Color& color,
                              const std::string& caption, int fontSize) {
    engine::RectTransform& rect = UiKit::Rect(world, name, parent, size, at);
    engine::Button& button = ButtonFace(rect, color);
    UiKit::AddText(UiKit::Stretch(world, "Caption", rect.transform()), caption, fontSize, UiKit::Rgba(255, 255, 255));
    return button;
}

void AnchorEdge(engine::RectTransform& rect, int edge, float offset) {
    const float y = edge > 0 ? 1.0f : 0.0f;
    rect.SetAnchors({0.5f, y}, {0.5f, y});
    // Offset is a distance inward, hence the minus at the top: an offset of 80 gives y = -80 from
    // the top edge and +80 from the bottom one. The x position is kept, so it must still be
    // measured from the centre.
    rect.SetAnchoredPosition({rect.anchoredPosition().x, edge > 0 ? -offset : offset});
}

void KeepToSide(engine::RectTransform& rect) {
    constexpr float halfWidth = 540.0f;
    const engine::Vector2 at = rect.anchoredPosition();
    // Centred elements have no side to keep to. One no longer anchored at the middle is left alone
    // too, which makes a second call harmless instead of shifting the element again.
    if (at.x == 0.0f || rect.anchorMin().x != 0.5f || rect.anchorMax().x != 0.5f) return;
    const float side = at.x > 0.0f ? 1.0f : 0.0f;
    rect.SetAnchors({side, rect.anchorMin().y}, {side, rect.anchorMax().y});
    // Rewrites x from the centre to the chosen side: 330 becomes -210 from the right edge, and
    // -330 becomes 210 from the left. On a 1080-wide parent the element does not move.
    rect.SetAnchoredPosition({at.x + (at.x > 0.0f ? -halfWidth : halfWidth), at.y});
}

} // namespace content::BoardKit
