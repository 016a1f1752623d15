#pragma once

#include "engine/core/ComponentsOfType.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Screen.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/math/MathTypes.h"

#include <vector>

namespace engine {

class Button;
class Canvas;
class Entity;
class Graphic;
class World;

// The UI's pointer handling, run before Update each frame: a press picks the button under the
// pointer, a release over that same button clicks it if it is still interactable (see Button).
// A press that travels further than dragThresholdDp from where it began is a drag: its button lets
// go and nothing is clicked, wherever it is released. Points are pixels, y from the bottom, as
// world.input() reports them.
class UiInput : public FrameSystem {
public:
    explicit UiInput(World& world) : owner(world) {}

    // The world's UiInput, created, kept as a world service and added to the frame on first use.
    static UiInput& Install(World& world);

    void BeforeUpdate(World& world) override;

    // The entity of the topmost raycast-target graphic under the point, or null.
    Entity* HitTest(const Vector2& screenPoint) const;
    // Whether the pointer is over such a graphic now: game code ignores taps the UI takes.
    bool IsPointerOverUi() const;
    // The button held down since a press on it, or null (also once the press became a drag).
    Button* pressedButton() const { return pressed.Get(); }
    // The active button under the point, or null.
    Button* ButtonAt(const Vector2& screenPoint) const;
    // Whether the press held now began on a button: the press is the UI's, also once it is a drag.
    bool pressBeganOnButton() const { return pressOnButton; }

    // Phones count about ten density-independent pixels of travel as the end of a tap.
    static constexpr float dragThresholdDp = 10.0f;
    // dragThresholdDp in pixels of this screen, taking its shorter side as 360 dp (a common phone).
    static float DragThresholdPixels(const Screen& screen);

private:

    World& owner;
    Ref<Button> pressed;
    Vector2 pressStart{0.0f};
    bool pressOnButton = false;
    mutable ComponentsOfType<Canvas> allCanvases;
    mutable std::vector<Canvas*> canvases;
    mutable std::vector<Graphic*> graphics;
};

} // namespace engine
