// The game in a browser page: the page (web/shell.html) hands over the options from its address as a
// command line, mounts the saved data folder and calls main; from then on the browser calls one
// frame at a time.
#include "app/AppOptions.h"
#include "app/FrameLoop.h"
#include "app/Game.h"
#include "app/ReplaySession.h"
#include "app/RunStats.h"
#include "content/audio/GameClips.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Vibration.h"
#include "engine/input/DeviceEvents.h"
#include "engine/settings/SettingsStore.h"
#include "engine/text/Texts.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/cars/CarsCannon.h"
#include "game/core/BoardSwitch.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/ShaderLodSetup.h"
#include "platform/host/SimulatedHost.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebVibration.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace {

// Phones report pixel ratios up to 3 and more; past 2 the game looks the same at arm's length while
// every frame fills more than twice the pixels (see the README's browser figures).
constexpr double maxPixelRatio = 2.0;
// 90 and 120 Hz screens call for a frame that often; the game's steps need 60 at most, and every
// frame past that costs heat and battery. A frame comes this early at most (rates jitter).
constexpr double frameGapMs = 1000.0 / 60.0;
constexpr double frameEarlyMs = 4.0;

EM_JS(void, tarvik_page_sync, (), { if (Module.tarvikSync) Module.tarvikSync(); });
EM_JS(void, tarvik_page_refused, (), { if (Module.tarvikRefused) Module.tarvikRefused(); });
EM_JS(void, tarvik_page_started, (), { if (Module.tarvikStarted) Module.tarvikStarted(); });
EM_JS(void, tarvik_page_progress, (double fraction), { if (Module.tarvikProgress) Module.tarvikProgress(fraction); });
EM_JS(void, tarvik_page_ready, (), { if (Module.tarvikReady) Module.tarvikReady(); });
EM_JS(void, tarvik_page_gameplay, (int playing), { if (Module.tarvikGameplay) Module.tarvikGameplay(playing !== 0); });
EM_JS(void, tarvik_page_held, (int held), { if (Module.tarvikHeld) Module.tarvikHeld(held !== 0); });
EM_JS(void, tarvik_page_out_of_memory, (), { if (Module.tarvikOutOfMemory) Module.tarvikOutOfMemory(); });
EM_JS(void, tarvik_page_finished, (int status, const char* summary), {
    if (Module.tarvikFinished) Module.tarvikFinished(status, UTF8ToString(summary));
});

// Everything the frames use lives past main, which returns once the browser runs the frames.
struct WebRun {
    app::AppOptions options;
    app::ReplaySession session;
    std::unique_ptr<app::Game> game;
    platform::SdlFrontEnd frontEnd;
    app::RunStats stats;
    std::unique_ptr<app::FrameLoop> loop;
    std::chrono::steady_clock::time_point wallStart;
    std::string settingsFile;
    struct stat savedAs {};
    bool backUpPending = false;
    bool paused = false;
    bool finished = false;
    // The embedding page's host: its pause(), and the game's wait for an ad it asked for.
    platform::WebHost* pageHost = nullptr;
    bool hostPaused = false;
    bool held = false;
    // What the page was last told: the first level is up, a run is being played.
    bool ready = false;
    bool playing = false;
    double nextFrameAt = 0.0;
    long framesDrawn = 0;
};
WebRun* run = nullptr;

// The canvas fills the page (its CSS does that); its pixels are the page's size times the screen's
// pixel ratio, up to the cap. The game's screen is in those pixels, as on a phone.
void FitCanvas() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, maxPixelRatio);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int current = 0, currentHeight = 0;
    run->frontEnd.WindowSize(current, currentHeight);
    if (current != width || currentHeight != height) run->frontEnd.Resize(width, height);
}

// Emscripten's file system keeps the data folder in memory; IndexedDB gets it only through a sync,
// asked for whenever the settings file was replaced (at most once a frame, like the saves).
void SyncIfSaved() {
    struct stat now {};
    if (stat(run->settingsFile.c_str(), &now) != 0) return;
    if (now.st_ino == run->savedAs.st_ino && now.st_mtime == run->savedAs.st_mtime && now.st_size == run->savedAs.st_size)
        return;
    run->savedAs = now;
    tarvik_page_sync();
}

// The host's pause or an ad being waited for holds the game: no step, no drawing, no input, no sound.
bool Held() { return run->hostPaused || (run->pageHost && run->pageHost->WaitingForAd()); }

// Tells the page what it passes on to the host's lifecycle(): "ready" once the first level is loaded
// and its board drawn (a tap is answered from then on), and each start and stop of play.
void ReportState() {
    const bool held = Held();
    if (held != run->held) {
        run->held = held;
        tarvik_page_held(held ? 1 : 0);
    }
    const Tarvik::LevelManager* levels = Tarvik::LevelManager::Instance();
    const Tarvik::BoardSwitch* boards = Tarvik::BoardSwitch::Instance();
    if (!run->ready && levels && levels->isLevelLoaded && boards && !boards->CurrentBoardIs(Tarvik::BoardSwitch::Board::loadingScreen)) {
        run->ready = true;
        tarvik_page_ready();
    }
    const Tarvik::GameManager* game = Tarvik::GameManager::Instance();
    const bool playing = !run->finished && !held && !run->paused && game && game->gameIsRunning;
    if (playing != run->playing) {
        run->playing = playing;
        tarvik_page_gameplay(playing ? 1 : 0);
    }
}

// Growth of the wasm memory failed (a phone's ceiling): the page says so, instead of a bare abort.
void OutOfMemory() {
    tarvik_page_out_of_memory();
    std::abort();
}

// At most one frame per frameGapMs, whatever rate the screen calls at.
bool FrameDue() {
    const double now = emscripten_get_now();
    if (now < run->nextFrameAt - frameEarlyMs) return false;
    run->nextFrameAt = std::max(run->nextFrameAt + frameGapMs, now);
    ++run->framesDrawn;
    return true;
}

void Finish() {
    run->finished = true;
    emscripten_cancel_main_loop();
    engine::World& world = run->game->world();
    run->loop->End();
    int status = run->session.Finish(world);
    const bool saved = run->game->SaveSettings();
    run->stats.SetSaved(saved);
    if (!saved && status == 0) status = 1;
    std::string summary;
    if (Tarvik::AutoPlayer* bot = run->game->bot()) {
        run->stats.SetHostCounts(run->game->host().videosShown(), run->game->host().interstitialsShown());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - run->wallStart).count();
        summary = run->stats.SummaryJson(bot->tally.levelsWon, bot->tally.crashes, bot->tally.continues, bot->tally.restarts, bot->tally.carsLaunched,
                                         bot->meta.carsUnlocked, world.clock().timeAsDouble(), wall);
        std::printf("%s\n", summary.c_str());
        std::fflush(stdout);
    }
    SyncIfSaved();
    tarvik_page_sync();
    ReportState();
    tarvik_page_finished(status, summary.c_str());
}

// A replay plays headless, as on the desktop: as many of its recorded frames as fit in a few
// milliseconds per browser frame, so the page stays responsive and the run ends soon.
void ReplayFrames() {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(12)) {
        if (!run->loop->Frame()) {
            Finish();
            return;
        }
    }
}

void Frame() {
    if (run->finished) return;
    if (run->session.replaying()) return ReplayFrames();
    if (Held()) {
        run->frontEnd.Hold();
        ReportState();
        return;
    }
    if (!FrameDue()) return;
    engine::World& world = run->game->world();
    FitCanvas();
    // A back press from the page is a whole press: down in one frame, up in the next.
    if (run->backUpPending) {
        engine::DeviceEvents::Apply(world, engine::DeviceEvents::Simple(engine::DeviceEvent::Kind::backUp));
        run->backUpPending = false;
    }
    // The desktop's frame: input, the step (standing still under the host's dialog), the drawing.
    const bool going = run->loop->Frame();
    if (!going) {
        Finish();
        return;
    }
    SyncIfSaved();
    ReportState();
}

} // namespace

// A few facts for the page's tests, as JSON: the game's screen, the cars parked and crashed in the run,
// the frames drawn, the game time, the wasm memory's size and the top of its heap (the most it held).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvik_probe() {
    static std::string text;
    if (!run || !run->game) return "{}";
    engine::World& world = run->game->world();
    const Tarvik::CarsCannon* cannon = Tarvik::CarsCannon::Instance();
    text = "{\"width\":" + std::to_string(world.screen().width) + ",\"height\":" + std::to_string(world.screen().height) +
           ",\"parked\":" + std::to_string(cannon ? cannon->parkedCars : 0) +
           ",\"crashed\":" + std::to_string(cannon ? cannon->crashedCars : 0) + ",\"finished\":" +
           (run->finished ? "true" : "false") + ",\"language\":\"" +
           engine::LanguageChoice::Code(engine::Texts::CurrentLanguage()) + "\",\"frames\":" + std::to_string(run->framesDrawn) +
           ",\"time\":" + std::to_string(world.clock().timeAsDouble()) +
           ",\"memory\":" + std::to_string(__builtin_wasm_memory_size(0) * 65536ull) +
           ",\"heap\":" + std::to_string(reinterpret_cast<std::uintptr_t>(sbrk(0))) + "}";
    return text.c_str();
}

// The phone's back button (the page turns its history's popstate into this) and Esc.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvik_back() {
    if (!run || !run->loop || run->finished || run->backUpPending) return;
    engine::DeviceEvents::Apply(run->game->world(), engine::DeviceEvents::Simple(engine::DeviceEvent::Kind::backDown));
    run->backUpPending = true;
}

// The page was hidden or shown. A hidden tab gets no frames, so the pause (which saves) and the sync
// happen here, at once.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvik_page_hidden(int hidden) {
    if (!run || !run->loop || run->finished || run->paused == (hidden != 0)) return;
    run->paused = hidden != 0;
    engine::DeviceEvents::Apply(run->game->world(), engine::DeviceEvents::Simple(run->paused ? engine::DeviceEvent::Kind::paused
                                                                                             : engine::DeviceEvent::Kind::resumed));
    SyncIfSaved();
    ReportState();
}

// The embedding page's host pauses and resumes the game; resume() also ends the wait for an ad.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvik_host_pause(int paused) {
    if (!run || run->finished) return;
    run->hostPaused = paused != 0;
    if (!run->hostPaused && run->pageHost) run->pageHost->EndAdWait();
    // Before the first frame (the start-up still running its steps) the flag alone holds the game.
    if (!run->loop) return;
    if (Held()) run->frontEnd.Hold();
    ReportState();
}

// The page is being left: save now, the sync follows from the page.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvik_page_leaving() {
    if (!run || !run->game || run->finished) return;
    run->game->SaveSettings();
    SyncIfSaved();
}

namespace {

// The start-up runs as a few tasks of its own, the page's loading bar moving between them: one long
// task would freeze the page (and its bar) for as long as all of them. Each step queues the next.
void Queue(void (*step)(void*)) { emscripten_async_call(step, nullptr, 0); }

void StartFrames(void*) {
    run->loop->Begin(); // the first frame's length counts from here, not from the start-up's first task
    run->wallStart = std::chrono::steady_clock::now();
    tarvik_page_started();
    // The browser's own frame rate (requestAnimationFrame); the frame returns to it every time.
    emscripten_set_main_loop(Frame, 0, false);
}

// The recorded frames, headless, until they run out; the verdict goes to the page at the end.
void StartReplay(void*) {
    engine::World& world = run->game->world();
    app::FrameLoop::Plan plan = app::FrameLoop::ForGame(*run->game, run->stats);
    plan.frameLengths = run->session.FrameLengths(world);
    run->loop = std::make_unique<app::FrameLoop>(world, nullptr, std::move(plan));
    StartFrames(nullptr);
}

// The shader variants the scenes draw with, a few a task (they compile in parallel where the
// browser can, KHR_parallel_shader_compile).
void CompileShaders(void*) {
    constexpr int variantsPerTask = 3;
    static int tasks = 0;
    const bool done = run->frontEnd.PrepareSome(run->game->world(), variantsPerTask);
    tarvik_page_progress(std::min(0.95, 0.5 + 0.03 * ++tasks));
    Queue(done ? StartFrames : CompileShaders);
}

void OpenCanvas(void*) {
    engine::World& world = run->game->world();
    const bool high =
        engine::SettingsStore::In(world).GetString(Tarvik::ShaderLodSetup::qualityKey, "high") != "low";
    run->frontEnd.SetCanvasSamples(high ? 4 : 0);
    if (!run->frontEnd.Open("Tarvik", run->options.windowWidth, run->options.windowHeight)) {
        engine::Log::Error("No WebGL 2 canvas could be opened");
        tarvik_page_refused();
        return;
    }
    run->frontEnd.SetSamples(0); // the canvas smooths; a multisampled target of ours would not resolve into it
    FitCanvas();
    app::FrameLoop::Plan plan = app::FrameLoop::ForGame(*run->game, run->stats);
    plan.seconds = run->options.seconds;
    run->loop = std::make_unique<app::FrameLoop>(world, &run->frontEnd, std::move(plan));
    tarvik_page_progress(0.5);
    Queue(CompileShaders);
}

void BuildGame(void*) {
    run->game = std::make_unique<app::Game>(run->options, [&](engine::World& world) {
        world.services().Own<engine::Vibration>(std::make_unique<platform::WebVibration>());
        // The embedding page's host takes the simulated one's place; the recording goes in front of it.
        // A replay answers from its recording, with the desktop's simulated host behind it as there.
        if (run->options.replay.empty() && platform::WebHost::PageProvidesHost()) {
            platform::WebHost& host = platform::WebHost::Install(world);
            run->pageHost = &host;
            if (!run->options.hostLog.empty()) host.LogTo(run->options.hostLog);
        }
        run->session.Install(world);
    });
    if (!run->session.Ready()) {
        tarvik_page_refused();
        return;
    }
    if (run->session.replaying()) {
        Queue(StartReplay);
        return;
    }
    tarvik_page_progress(0.3);
    Queue(OpenCanvas);
}

// The game's sounds are synthesised, a few tens of milliseconds of them a task.
void MakeSounds(void*) {
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(25))
        done = content::GameClips::PrepareSome();
    static int tasks = 0;
    tarvik_page_progress(std::min(0.25, 0.05 + 0.01 * ++tasks));
    Queue(done ? BuildGame : MakeSounds);
}

} // namespace

int main(int argc, char** argv) {
    std::set_new_handler(OutOfMemory);
    run = new WebRun();
    if (auto exitCode = app::ParseOptions(argc, argv, run->options)) {
        tarvik_page_refused();
        return *exitCode;
    }
    if (!run->session.Prepare(run->options, argc, argv)) {
        tarvik_page_refused();
        return 2;
    }
    run->settingsFile = (run->options.dataDir / "settings.json").string();
    stat(run->settingsFile.c_str(), &run->savedAs);
    tarvik_page_progress(0.05);
    Queue(MakeSounds);
    return 0;
}
