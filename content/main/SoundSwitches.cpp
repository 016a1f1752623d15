/*
 * Builds two square buttons on the main menu board and wires them to the sfx manager. Each button
 * is made together with a pair of badges, whose entities travel back through an out-parameter and
 * end up in the manager's on and off lists. A click goes straight to the manager, so no switch
 * state is kept here.
 */
#include "content/main/SoundSwitches.h"

#include "content/looks/UiLook.h"
#include "content/ui/BoardKit.h"
#include "content/ui/UiKit.h"
#include "engine/text/Texts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/GuiRectAnim.h"

#include <string>
#include <vector>

namespace content::SoundSwitches {

using engine::Vector2;
using UiKit::Rgba;

namespace {

// Borrowed pointers, null until Switch fills them in; Build then passes them on to the manager.
struct Indicators {
    engine::Entity* on;
    engine::Entity* off;
};

// A round-cornered square button with its label and two indicator badges, one shown at a time.
engine::Button& Switch(engine::World& world, Tarvik::BoardAnim& board, const std::string& name,
                       const std::string& label, const Vector2& at, Indicators& indicators, engine::ImageIcon icon) {
    engine::RectTransform& rect = UiKit::Rect(world, name, board.transform(), {150.0f, 150.0f}, at);
    // With at.y = 830 the distance handed over is 960 - 830 = 130, so a higher place gives a
    // smaller distance.
    BoardKit::AnchorEdge(rect, +1, 960.0f - at.y); // stays by the top edge on tall screens
    BoardKit::KeepToSide(rect);                    // and by its side on wide ones
    engine::Button& button = BoardKit::ButtonFace(rect, Rgba(255, 255, 255, 0.9f));
    UiKit::AddText(UiKit::Rect(world, "Label", rect.transform(), {150.0f, 60.0f}, {0.0f, 30.0f}), label, 40,
                   Rgba(40, 44, 60));
    // Both badges take the same place, so showing the two together would overlap them. The
    // returned entity is the plate's, the parent of text and icon, so the whole badge can be
    // switched through it.
    auto badge = [&](const char* badgeName, const std::string& text, const engine::Color& color) {
        engine::RectTransform& mark = UiKit::Rect(world, badgeName, rect.transform(), {110.0f, 50.0f}, {0.0f, -35.0f});
        engine::Image& plate = UiKit::AddImage(mark, color);
        plate.raycastTarget = false;
        UiLook::Face(plate, 25.0f);
        // As wide as the room right of the icon, centred where it always was: "On" and "Off" shrink to it.
        UiKit::AddText(UiKit::Rect(world, "Text", mark.transform(), {50.0f, 50.0f}, {14.0f, 0.0f}), text, 36, Rgba(255, 255, 255));
        // The icon spans x -45 to -11 and the text box -11 to 39, so they meet without
        // overlapping; widening either needs the other moved.
        UiLook::Icon(world, "Icon", mark.transform(), icon, 34.0f, {-28.0f, 0.0f}, Rgba(255, 255, 255));
        return &mark.entity();
    };
    // Neither badge is hidden here: which one shows is left to the holder of these entities.
    indicators.on = badge("On", engine::Texts::Get("menu.switch_on"), Rgba(76, 175, 80));
    indicators.off = badge("Off", engine::Texts::Get("menu.switch_off"), Rgba(150, 150, 150));

    BoardKit::Panel(board, rect, Tarvik::GuiRectAnim::AnimDirection::up, true);
    return button;
}

} // namespace

void Build(engine::World& world, Tarvik::BoardAnim& mainMenu, Tarvik::FallingBallSfxManager& sfx) {
    Indicators sound{}, vibration{};
    engine::Button& soundButton = Switch(world, mainMenu, "SoundSwitch", engine::Texts::Get("menu.sound"), {-430.0f, 830.0f}, sound, engine::ImageIcon::sound);
    engine::Button& vibrationButton = Switch(world, mainMenu, "VibrationSwitch", engine::Texts::Get("menu.vibration"), {-260.0f, 830.0f}, vibration, engine::ImageIcon::vibration);
    // These lists can only be filled after both Switch calls, since the pointers are null before.
    sfx.sfxOnEntities = {sound.on};
    sfx.sfxOffEntities = {sound.off};
    sfx.vibrationOnEntities = {vibration.on};
    sfx.vibrationOffEntities = {vibration.off};
    soundButton.onClick.Join(&sfx, &Tarvik::FallingBallSfxManager::SwitchSoundEnabled);
    vibrationButton.onClick.Join(&sfx, &Tarvik::FallingBallSfxManager::SwitchVibrationEnabled);
}

} // namespace content::SoundSwitches
