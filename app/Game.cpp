#include "app/Game.h"

#include "content/MainScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/FixedDateSource.h"
#include "engine/host/HostDispatchSystem.h"
#include "engine/ui/UiInput.h"
#include "engine/settings/FileSettingsStore.h"
#include "engine/settings/SettingsStore.h"
#include "engine/text/Texts.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/LevelManager.h"
#include "game/meta/StoredValuesCheck.h"
#include "game/presentation/ShaderLodSetup.h"
#include "platform/device/DesktopVibration.h"
#include "platform/host/AnalyticsFile.h"
#include "platform/host/SimulatedHost.h"
#include "platform/openal/OpenAlAudioBackend.h"

namespace app {

Game::Game(const AppOptions& options, const std::function<void(engine::World&)>& beforeScenes)
    : gameWorld(std::make_unique<engine::World>()) {
    // Before anything is built or drawn: the boards take their words, the renderer its face, from it.
    engine::Texts::SetLanguage(
        engine::LanguageChoice::ChooseFromEnvironment(engine::LanguageChoice::FromOption(options.language.value_or(""))));
    engine::World& w = *gameWorld;
    settingsFile = options.dataDir / "settings.json";
    auto store = std::make_unique<engine::FileSettingsStore>(settingsFile);
    Tarvik::StoredValuesCheck::Repair(*store);
    w.services().Own<engine::SettingsStore>(std::move(store));
    // Headless runs keep the recording back end; a window gets real sound when there is a device.
    if (!options.headless)
        if (auto audio = platform::OpenAlAudioBackend::Open()) w.services().Own<engine::AudioBackend>(std::move(audio));
    if (options.date)
        w.services().Own<engine::DateSource>(
            std::make_unique<engine::FixedDateSource>((*options.date)[0], (*options.date)[1], (*options.date)[2]));
    if (!options.headless) // a window logs the pulses a phone would feel
        w.services().Own<engine::Vibration>(std::make_unique<platform::DesktopVibration>());
    InstallHost(w, options);
    // Buttons hear the finger before Update; host answers reach the game on the main thread.
    engine::UiInput::Install(w);
    engine::HostDispatchSystem::Install(w);
    const bool built = content::LoadMainScene(w, [&](engine::World&) {
        // The level manager starts loading the saved level as the main scene wakes.
        if (options.startLevel) engine::SettingsStore::In(w).SetInt(Tarvik::LevelManager::levelKey, *options.startLevel);
        if (options.quality) engine::SettingsStore::In(w).SetString(Tarvik::ShaderLodSetup::qualityKey, *options.quality);
        if (options.bot) {
            autoPlayer = &Tarvik::AutoPlayer::Install(w);
            autoPlayer->levelsToWin = options.levelsToWin;
            autoPlayer->reckless = options.reckless;
            autoPlayer->runEnd.lingerAfterWin = static_cast<float>(options.linger);
            autoPlayer->mistakes.chance = static_cast<float>(options.botMistakes);
            autoPlayer->mistakes.Seed(options.botSeed);
        }
        if (beforeScenes) beforeScenes(w);
    });
    if (!built) engine::Log::Error("The main scene could not be built; nothing to play");
    simulatedHost->AttachOverlay(); // in the main scene, which lives as long as the game
}

// The host app stands in front of the UI's pointer handling: its windows take the touch first.
void Game::InstallHost(engine::World& w, const AppOptions& options) {
    platform::SimulatedHost::Options host;
    host.ads = options.ads == "none"        ? platform::SimulatedHost::Ads::none
               : options.ads == "alternate" ? platform::SimulatedHost::Ads::alternate
                                            : platform::SimulatedHost::Ads::ready;
    host.channel = options.channel;
    // A replay of a window run keeps the window host, unseen: its overlays took touches there.
    host.windowed = !options.headless || options.replayOfWindow;
    simulatedHost = &platform::SimulatedHost::Install(w, host);
    if (!options.hostLog.empty()) simulatedHost->LogTo(options.hostLog);
    if (!options.hostInject.empty()) simulatedHost->InjectFrom(options.hostInject);
    if (!options.analytics.empty()) {
        analyticsFile = std::make_unique<platform::AnalyticsFile>();
        if (analyticsFile->Open(options.analytics)) w.services().Set<engine::AnalyticsSink>(analyticsFile.get());
    }
}

Game::~Game() {
    // The world's scene reports to the analytics file up to its end; the file goes after it.
    gameWorld.reset();
}

bool Game::SaveSettings() {
    return engine::SettingsStore::In(*gameWorld).Save();
}

bool Game::OutputsWritten() const {
    return (!analyticsFile || analyticsFile->writtenAll()) && simulatedHost->logWrittenAll();
}

} // namespace app
