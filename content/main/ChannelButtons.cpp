#include "content/main/ChannelButtons.h"

#include "content/looks/UiLook.h"
#include "content/ui/BoardKit.h"
#include "content/ui/UiKit.h"
#include "engine/text/Texts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/host/SDK.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/GuiRectAnim.h"

#include <string>

namespace content::ChannelButtons {

using engine::Vector2;
using UiKit::Rgba;

namespace {

// A badge in the main menu's top band, where a touch starts no run, below the coin total. The slide
// sits on a holder of its own, so showing the board never switches on a badge the channel has
// switched off.
engine::RectTransform& Badge(engine::World& world, Tarvik::BoardAnim& board, const std::string& name,
                             const std::string& label, const Vector2& at, const engine::Color& color) {
    engine::RectTransform& holder = UiKit::Rect(world, name + "Holder", board.transform(), {150.0f, 150.0f}, at);
    BoardKit::AnchorEdge(holder, +1, 960.0f - at.y); // stays in the top band on tall screens
    BoardKit::KeepToSide(holder);                    // and by its side on wide ones
    BoardKit::Panel(board, holder, Tarvik::GuiRectAnim::AnimDirection::up, true);
    engine::RectTransform& rect = UiKit::Stretch(world, name, holder.transform());
    UiLook::Panel(UiKit::AddImage(rect, color), 30.0f);
    UiKit::AddText(UiKit::Rect(world, "Label", rect.transform(), {150.0f, 130.0f}), label, 38, Rgba(255, 255, 255))
        .lineSpacing = 1.1f;
    return rect;
}

} // namespace

void Build(engine::World& world, Tarvik::BoardAnim& mainMenu, Tarvik::GameManager& game, Tarvik::SDK& sdk) {
    engine::RectTransform& more = Badge(world, mainMenu, "OppoMoreGame", engine::Texts::Get("menu.more_games"), {280.0f, 680.0f}, Rgba(76, 140, 230));
    more.entity().AddComponent<engine::Button>().onClick.Join(&game, &Tarvik::GameManager::MoreGame);
    engine::RectTransform& contact = Badge(world, mainMenu, "LianXi", engine::Texts::Get("menu.contact_us"), {430.0f, 680.0f}, Rgba(120, 130, 150, 0.9f));
    sdk.OppoMoreGame = &more.entity();
    sdk.LianXi = &contact.entity();
}

} // namespace content::ChannelButtons
