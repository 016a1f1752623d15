#pragma once

#include "app/AppOptions.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine {
class World;
} // namespace engine

namespace Tarvik {
class AutoPlayer;
}

namespace platform {
class AnalyticsFile;
class SimulatedHost;
} // namespace platform

namespace app {

// The world with the game's content and its services, ready to step.
class Game {
public:
    // beforeScenes, when given, runs once the services are in place and before the main scene is
    // built (a recording puts itself in front of the host there).
    explicit Game(const AppOptions& options, const std::function<void(engine::World&)>& beforeScenes = {});
    ~Game();

    engine::World& world() { return *gameWorld; }
    // Saves the settings; called on quit (pausing and every frame that changed a value save through
    // the world). False when the save failed.
    bool SaveSettings();
    // The settings file the game reads and saves.
    const std::filesystem::path& SettingsFile() const { return settingsFile; }
    // False when the analytics file or the host log lost a line (or could not be created).
    bool OutputsWritten() const;
    // The automatic player, with --bot; null otherwise.
    Tarvik::AutoPlayer* bot() { return autoPlayer; }
    // The host app the game talks to (simulated on the desktop).
    platform::SimulatedHost& host() { return *simulatedHost; }

private:
    void InstallHost(engine::World& w, const AppOptions& options);

    std::unique_ptr<engine::World> gameWorld;
    std::filesystem::path settingsFile;
    Tarvik::AutoPlayer* autoPlayer = nullptr;
    platform::SimulatedHost* simulatedHost = nullptr;
    std::unique_ptr<platform::AnalyticsFile> analyticsFile;
};

} // namespace app
