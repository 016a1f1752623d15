#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

namespace Tarvik {

// The first levels' one-line hint on the gameplay board. Holding the finger down wins the first
// levels but crashes later ones, so the hint stays while the game runs until the player has
// cleared a platform launching car by car: with at least pressesToLearn presses on it.
class TapHint : public engine::Component {
public:
    engine::Ref<engine::Entity> hint; // shown and hidden
    int lastLevel = 2;                // 0-based: shown on levels 0 to lastLevel
    int pressesToLearn = 2;
    bool learned = false;

    void Start() override;
    void Update() override;

private:
    void Show(bool shown);

    int level = -1;
    int chunk = -1;
    int presses = 0;
    bool showing = true;
};

} // namespace Tarvik
