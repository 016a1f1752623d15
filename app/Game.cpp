#include "app/Game.h"

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostDispatchSystem.h"
#include "engine/ui/UiInput.h"
#include "engine/settings/FileSettingsStore.h"

namespace app {

Game::Game(const AppOptions& options) : gameWorld(std::make_unique<engine::World>()) {
    engine::World& w = *gameWorld;
    auto store = std::make_unique<engine::FileSettingsStore>(options.dataDir / "settings.json");
    settings = &w.services().Own<engine::SettingsStore>(std::move(store));
    // Buttons hear the finger before Update; host answers reach the game on the main thread.
    engine::UiInput::Install(w);
    engine::HostDispatchSystem::Install(w);
    content::RegisterContent(w);
    if (!w.scenes().LoadScene(content::mainSceneName))
        engine::Log::Error("The main scene could not be built; nothing to play");
}

Game::~Game() = default;

void Game::SaveSettings() {
    if (settings) settings->Save();
}

} // namespace app
