#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Raises onClick when the pointer goes down on the button and comes up on the same button while it
// is interactable (UiInput does the pointer work). The button is the first Button at or above the
// topmost graphic under the pointer, so a click on a button's label clicks the button.
//
// The renderer tints targetGraphic (the entity's own graphic unless set) by tint().
class Button : public Component {
public:
    bool interactable = true;
    Event<> onClick;
    Ref<Graphic> targetGraphic;

    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Held down by the pointer since a press on it.
    bool isPressed() const { return pressed; }
    Color tint() const;

    void Awake() override;

private:
    friend class UiInput;
    bool pressed = false;
};

} // namespace engine
