#include "app/AppOptions.h"
#include "app/CrashShot.h"
#include "app/FrameLoop.h"
#include "app/Game.h"
#include "app/LayoutPrinter.h"
#include "app/ReplaySession.h"
#include "app/RunStats.h"
#include "app/SettingsOnDisk.h"
#include "app/ShutdownSignals.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/scoring/CurrencyManager.h"
#include "platform/host/SimulatedHost.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "engine/settings/DataFolderLock.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;
    engine::Log::SetDetailEnabled(options.verbose);
    if (options.printLayout) return app::PrintLayout(*options.printLayout);
    // Before the window opens, so the video layer leaves these signals to us.
    app::ShutdownSignals::Install();

    // One game per data folder, taken before the folder is read; a replay's folder is its own and
    // is known once the file is read.
    engine::DataFolderLock folderLock;
    const bool replay = !options.replay.empty();
    if (!replay && !engine::DataFolderLock::MayPlay(folderLock.Acquire(options.dataDir))) return 1;
    app::ReplaySession session;
    if (!session.Prepare(options, argc, argv)) return 2;
    if (replay && !engine::DataFolderLock::MayPlay(folderLock.Acquire(options.dataDir))) return 1;
    app::Game game(options, [&](engine::World& world) { session.Install(world); });
    if (!session.Ready()) return 1;
    app::RunStats stats;
    const auto wallStart = std::chrono::steady_clock::now();
    int status = 0;
    std::optional<app::CrashShot> crashShot;
    if (options.crashShot && !options.headless) crashShot.emplace(*options.crashShot);
    app::FrameLoop::Plan plan = app::FrameLoop::ForGame(game, stats, crashShot ? &*crashShot : nullptr);
    plan.seconds = options.seconds;
    if (session.replaying()) {
        // The recorded frames, headless, until they run out.
        plan.seconds.reset();
        plan.frameLengths = session.FrameLengths(game.world());
    }
    { // Headless is the same loop with no front end; the window closes before the save.
        platform::SdlFrontEnd frontEnd;
        const bool windowed = !options.headless;
        if (windowed && !frontEnd.Open("Tarvik", options.windowWidth, options.windowHeight)) {
            engine::Log::Error("No window could be opened; run with --headless for a run without one");
            status = 1;
        } else {
            app::FrameLoop(game.world(), windowed ? &frontEnd : nullptr, std::move(plan)).Run();
            if (windowed && !options.screenshot.empty() && !frontEnd.SaveScreenshot(options.screenshot))
                status = 1;
        }
    }
    if (const int replayStatus = session.Finish(game.world())) status = replayStatus;
    if (int signal = app::ShutdownSignals::Received())
        engine::Log::Info(std::string("Stopping on ") + app::ShutdownSignals::Name(signal) +
                          ": saving and exiting");
    // A save that fails is a failed run: the progress it reports would be lost.
    const bool saved = game.SaveSettings();
    stats.SetSaved(saved);
    if (!saved) stats.SetCoinsInFile(app::SettingsOnDisk::Int(game.SettingsFile(), Tarvik::CurrencyManager::coinsKey));
    if (!saved && status == 0) status = 1;
    // Lines lost from the analytics or host log are a failed run too.
    if (!game.OutputsWritten() && status == 0) status = 1;
    if (Tarvik::AutoPlayer* bot = game.bot()) {
        stats.SetHostCounts(game.host().videosShown(), game.host().interstitialsShown());
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("%s\n", stats
                                .SummaryJson(bot->tally.levelsWon, bot->tally.crashes, bot->tally.continues, bot->tally.restarts, bot->tally.carsLaunched, bot->meta.carsUnlocked,
                                             game.world().clock().timeAsDouble(), wall)
                                .c_str());
    }
    return status;
}
