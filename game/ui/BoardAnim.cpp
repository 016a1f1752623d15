/*
 * Passes board-level calls on to the panels, the dimmers and the controls, in that order, for
 * whichever of these groups the call concerns. The variants differ in whether members animate or
 * jump and in whether isShown changes. No call tests isShown first, so repeating one reaches the
 * members again.
 */
#include "game/ui/BoardAnim.h"

#include "game/ui/GuiImageAnim.h"
#include "game/ui/GuiRectAnim.h"

namespace Tarvik {

namespace {

// Null entries are skipped, so an empty slot does not stop the members after it.
template <class T, class Call>
void ForEach(const std::vector<T*>& members, Call call) {
    for (T* member : members)
        if (member) call(*member);
}

} // namespace

void BoardAnim::Awake() {
    // Hidden boards leave nothing active behind them; the members' own set-up runs on demand, so
    // it does not matter whether they were created before or after the board.
    auto disableOnHide = [](auto& member) { member.disableObjectOnHide = true; };
    ForEach(guiRectAnims, disableOnHide);
    ForEach(guiImageAnims, disableOnHide);
    ForEach(controllsAnims, disableOnHide);
    // Comes after the flags are set, so this first hide already runs with them on.
    HideImmediately();
}

void BoardAnim::Show() {
    isShown = true;
    ForEach(guiRectAnims, [](GuiRectAnim& panel) { panel.Show(); });
    ForEach(guiImageAnims, [](GuiImageAnim& dimmer) { dimmer.Show(); });
    ForEach(controllsAnims, [](GuiRectAnim& control) { control.Show(); });
}

void BoardAnim::Hide() {
    isShown = false;
    ForEach(guiRectAnims, [](GuiRectAnim& panel) { panel.Hide(); });
    ForEach(guiImageAnims, [](GuiImageAnim& dimmer) { dimmer.Hide(); });
    ForEach(controllsAnims, [](GuiRectAnim& control) { control.Hide(); });
}

void BoardAnim::ShowWithoutAnim() {
    isShown = true;
    ForEach(guiRectAnims, [](GuiRectAnim& panel) { panel.ShowImmediately(); });
    ForEach(guiImageAnims, [](GuiImageAnim& dimmer) { dimmer.ShowWithoutAnim(); });
    ForEach(controllsAnims, [](GuiRectAnim& control) { control.ShowImmediately(); });
}

void BoardAnim::HideImmediately() {
    isShown = false;
    ForEach(guiRectAnims, [](GuiRectAnim& panel) { panel.HideImmediately(); });
    ForEach(guiImageAnims, [](GuiImageAnim& dimmer) { dimmer.Hide(); });
    ForEach(controllsAnims, [](GuiRectAnim& control) { control.HideImmediately(); });
}

// isShown is left as it was: BoardManager's ShowControlls brings the controls back through a full
// Show.
void BoardAnim::HideControls() {
    ForEach(controllsAnims, [](GuiRectAnim& control) { control.Hide(); });
}

void BoardAnim::HideControlsImmediately() {
    ForEach(controllsAnims, [](GuiRectAnim& control) { control.HideImmediately(); });
}

// isShown is untouched, so a board already switched to still counts as shown. Unlike in
// HideImmediately, the dimmers vanish at once too.
void BoardAnim::HoldBack() {
    ForEach(guiRectAnims, [](GuiRectAnim& panel) { panel.HideImmediately(); });
    ForEach(guiImageAnims, [](GuiImageAnim& dimmer) { dimmer.HideImmediately(); });
    ForEach(controllsAnims, [](GuiRectAnim& control) { control.HideImmediately(); });
}

// The dimmers keep their state although isShown goes false; a later Hide still reaches them.
void BoardAnim::HideWithoutDimmers() {
    isShown = false;
    ForEach(guiRectAnims, [](GuiRectAnim& panel) { panel.Hide(); });
    ForEach(controllsAnims, [](GuiRectAnim& control) { control.Hide(); });
}

} // namespace Tarvik
