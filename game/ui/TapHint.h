#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

namespace Tarvik {

class ScenePrefabsManager;

// The first levels' one-line hint on the gameplay board. Holding the finger down wins the first
// levels but crashes later ones, so the hint stays while the game runs until the player has
// cleared a platform launching car by car: with at least pressesToLearn presses on it.
class TapHint : public engine::Component {
public:
    engine::Ref<engine::Entity> hint; // shown and hidden
    // The hint's words: the trains are spoken of only once the platform in play has one to see.
    engine::Ref<engine::Text> hintText;
    std::string tapWords;   // set by the board from the player texts
    std::string trainWords;
    int lastLevel = 2;                // 0-based: shown on levels 0 to lastLevel
    int pressesToLearn = 2;
    bool learned = false;

    void Start() override;
    void Update() override;

private:
    void Show(bool shown);
    bool TrainsInPlay();

    int level = -1;
    int chunk = -1;
    int presses = 0;
    bool showing = true;
    engine::Ref<ScenePrefabsManager> layout; // found again when stale (each load builds a new one)
};

} // namespace Tarvik
