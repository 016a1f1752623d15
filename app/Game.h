#pragma once

#include "app/AppOptions.h"

#include <memory>

namespace engine {
class World;
} // namespace engine

namespace app {

// The world with the game's content and its services, ready to step.
class Game {
public:
    explicit Game(const AppOptions& options);
    ~Game();

    engine::World& world() { return *gameWorld; }
    // Saves the settings; called on quit (pausing saves through the world).
    void SaveSettings();

private:
    std::unique_ptr<engine::World> gameWorld;
};

} // namespace app
