/*
 * Chooses the button's tint, where disabled outranks pressed, and falls back to the entity's own
 * graphic on Awake.
 */
#include "engine/ui/Button.h"

#include "engine/core/Entity.h"

namespace engine {

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = entity().GetComponent<Graphic>();
}

} // namespace engine
