#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace engine {

class RectTransform;

// Something drawn in a UI rectangle. Only graphics that are enabled on active entities are drawn
// and hit; raycastTarget = false lets the pointer pass through to what lies below.
class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;

    // The entity's rectangle, or null when it has none (then the graphic is neither drawn nor hit).
    RectTransform* rectTransform() const;
};

} // namespace engine
