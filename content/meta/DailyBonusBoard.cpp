/*
 * Builds the daily bonus popup: a card with one tile per entry of the reward table, and a claim
 * button below it. While the tiles are laid out, their entities and reward values are appended to
 * parallel lists in the bonus manager, which share the day's zero-based index. The manager
 * therefore has to exist before the first tile, and the days have to be added in order. The claim
 * button only calls the manager; no claiming is decided here.
 */
#include "content/meta/DailyBonusBoard.h"

#include "content/looks/UiLook.h"
#include "content/meta/MetaTuning.h"
#include "content/ui/BoardKit.h"
#include "content/ui/UiKit.h"
#include "engine/text/Texts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BoardAnim.h"
#include "game/meta/DailyBonusManager.h"

#include <string>

namespace content::DailyBonusBoard {

using engine::Vector2;
using Tarvik::GuiRectAnim;
using UiKit::Rgba;

namespace {

const engine::Color ink = Rgba(40, 44, 60);

// Day i's place on the card: four tiles in the first row, three in the second.
Vector2 TilePlace(size_t day) {
    // Day 3 ends the first row at x = -315 + 630 = 315; day 4 starts the second at x = -210, y =
    // -210. Columns are 210 apart for tiles 190 wide, leaving a gap of 20. The layout holds seven
    // days: an index of 7 would give x = 420, putting the tile's right edge at 515, beyond the
    // card's 470.
    const bool firstRow = day < 4;
    const float column = static_cast<float>(firstRow ? day : day - 4);
    const float x = firstRow ? -315.0f + 210.0f * column : -210.0f + 210.0f * column;
    return {x, firstRow ? 70.0f : -210.0f};
}

// Appends exactly one entry to each of five manager lists, whatever the reward holds. A push made
// conditional would shift the later days against the other lists.
void AddDay(engine::World& world, Tarvik::DailyBonusManager& bonus, engine::Transform& card, size_t day) {
    const MetaTuning::DailyReward& reward = MetaTuning::dailyRewards[day];
    engine::RectTransform& place = UiKit::Rect(world, "Day" + std::to_string(day + 1), card, {190.0f, 250.0f}, TilePlace(day));
    // 16 larger than the tile both ways and created before it, so only a rim of 8 shows around the
    // tile.
    engine::RectTransform& selection = UiKit::Rect(world, "Selection", place.transform(), {206.0f, 266.0f});
    UiLook::Face(UiKit::AddImage(selection, Rgba(255, 190, 30)), 22.0f);
    selection.entity().GetComponent<engine::Image>()->raycastTarget = false;
    bonus.selections.push_back(&selection.entity());

    engine::RectTransform& tile = UiKit::Rect(world, "Tile", place.transform(), {190.0f, 250.0f});
    UiLook::Face(UiKit::AddImage(tile, Rgba(255, 246, 222)), 18.0f);
    tile.entity().GetComponent<engine::Image>()->raycastTarget = false;
    // "Coins" is where the manager writes the day's amount.
    if (reward.coins > 0)
        UiKit::AddText(UiKit::Rect(world, "Coins", tile.transform(), {190.0f, 70.0f}, {0.0f, 10.0f}), "", 56,
                       Rgba(230, 150, 0));
    UiKit::AddText(UiKit::Rect(world, "DayLabel", tile.transform(), {190.0f, 60.0f}, {0.0f, 90.0f}),
                   engine::Texts::Format("daily.day", day + 1), 40, ink);
    // A car value of 0 means no car, so no caption is made, yet the 0 is still stored below to
    // keep the lists aligned.
    if (reward.car > 0)
        UiKit::AddText(UiKit::Rect(world, "Car", tile.transform(), {190.0f, 60.0f}, {0.0f, -75.0f}), engine::Texts::Get("daily.new_car"), 44,
                       Rgba(220, 60, 60));
    bonus.rewards.push_back(&tile.entity());
    bonus.rewardCoinsValue.push_back(reward.coins);
    bonus.rewardUnlockCarIDValue.push_back(reward.car);

    // Created last and as large as the tile, so while active it lies over the tile's texts. Like
    // the selection, it is left active here.
    engine::RectTransform& tick = UiKit::Rect(world, "Tick", place.transform(), {190.0f, 250.0f});
    UiKit::AddImage(tick, Rgba(200, 230, 201)).raycastTarget = false;
    UiKit::AddText(UiKit::Stretch(world, "Text", tick.transform()), engine::Texts::Get("daily.claimed"), 44, Rgba(46, 125, 50));
    bonus.checkTicks.push_back(&tick.entity());
}

} // namespace

Tarvik::BoardAnim& Build(engine::World& world, engine::Transform& canvas) {
    // The manager gets an entity of its own, outside the board's hierarchy.
    auto& bonus = world.CreateEntity("DailyBonusManager").AddComponent<Tarvik::DailyBonusManager>();
    Tarvik::BoardAnim& board = BoardKit::NewBoard(world, canvas, "DailyBonus", true);
    BoardKit::Dimmer(world, board, Rgba(0, 0, 0, 0.6f));
    // Tall enough to cover the result screen's panels when it comes up over them.
    engine::RectTransform& card = UiKit::Rect(world, "Card", board.transform(), {940.0f, 860.0f}, {0.0f, 70.0f});
    UiLook::Panel(UiKit::AddImage(card, Rgba(250, 250, 252)));
    BoardKit::Panel(board, card, GuiRectAnim::AnimDirection::up);
    UiKit::AddText(UiKit::Rect(world, "Title", card.transform(), {800.0f, 120.0f}, {0.0f, 340.0f}), engine::Texts::Get("daily.title"), 80, ink);
    for (size_t day = 0; day < MetaTuning::dailyRewards.size(); ++day) AddDay(world, bonus, card.transform(), day);

    // One flash serves all the days: it matches the selection frame in size and is created after
    // the tiles, so it draws over them. It starts at the card's centre, hidden until it is needed.
    engine::RectTransform& flash = UiKit::Rect(world, "GetAnimHelper", card.transform(), {206.0f, 266.0f});
    bonus.getAnimHelperImage = &UiKit::AddImage(flash, Rgba(255, 255, 255));
    bonus.getAnimHelperImage->raycastTarget = false;
    flash.entity().SetActive(false);

    // Between the card and the result screen's next-level button, which keeps to the bottom edge.
    engine::RectTransform& panel = UiKit::Rect(world, "GetPanel", board.transform(), {420.0f, 170.0f}, {0.0f, -460.0f});
    // The panel is what the board animates, and the button moves along as its child. Its top edge
    // is at -460 + 85 = -375, just under the card's bottom at 70 - 430 = -360, so a taller card
    // would run into it.
    BoardKit::Panel(board, panel, GuiRectAnim::AnimDirection::down, true);
    engine::Button& get = BoardKit::CaptionButton(world, "GetButton", panel.transform(), {400.0f, 160.0f}, {0.0f, 0.0f},
                                                  Rgba(76, 175, 80), engine::Texts::Get("daily.claim"), 70);
    get.onClick.Join(&bonus, &Tarvik::DailyBonusManager::ButtonGet);
    return board;
}

} // namespace content::DailyBonusBoard
