#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace Tarvik {

class GuiImageAnim;
class GuiRectAnim;

// One screen board: its sliding panels, its dimmers and its controls, shown and hidden together.
// Every board starts hidden, whatever its elements were set to in the scene.
class BoardAnim : public engine::Component {
public:
    bool dontHideOther = false; // a popup: the board beneath stays visible
    std::vector<GuiRectAnim*> guiRectAnims;
    std::vector<GuiImageAnim*> guiImageAnims;
    std::vector<GuiRectAnim*> controllsAnims;
    bool isShown = false;

    void Awake() override;

    void Show();
    void Hide();
    void ShowWithoutAnim();
    // The dimmers still fade out rather than vanish.
    void HideImmediately();
    void HideControls();
    void HideControlsImmediately();
    void HideWithoutDimmers();
    // Shown, but with nothing of it on screen yet (a later Show brings its members in).
    void HoldBack();
};

} // namespace Tarvik
