#include "bench/Report.h"
#include "bench/Suites.h"
#include "content/MainScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/settings/SettingsStore.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/ShaderLodSetup.h"
#include "platform/gl/GlRasteriserThreads.h"
#include "platform/gl/GlRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr int windowWidth = 540;
constexpr int windowHeight = 960;
constexpr double step = 1.0 / 60.0;
constexpr double longestRun = 40.0;  // game seconds, in case no transit comes
constexpr double afterTransit = 3.0; // game seconds drawn on the next platform

// A shown window with its own GL context; the swap interval is off so vsync does not pace the timing.
struct BenchWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool started = false;

    ~BenchWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Empty when the window is up, else why not.
    std::string Open() {
        platform::GlRasteriserThreads::MatchAffinity();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return std::string("SDL video does not start: ") + SDL_GetError();
        started = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("tarvik-bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                  windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!window) return std::string("no window: ") + SDL_GetError();
        context = SDL_GL_CreateContext(window);
        if (!context) return std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        SDL_GL_SetSwapInterval(0);
        return {};
    }
};

// Watches the game for the end of its first move to the next platform.
struct TransitWatch {
    bool seen = false;
    double endedAt = -1.0;

    void Look(engine::World& world) {
        auto* game = world.FindObjectOfType<Tarvik::GameManager>();
        const bool moving = game && game->transitionToAnotherPlatform;
        if (moving) seen = true;
        if (seen && !moving && endedAt < 0.0) endedAt = world.clock().timeAsDouble();
    }
    bool Done(engine::World& world) const {
        return endedAt >= 0.0 && world.clock().timeAsDouble() >= endedAt + afterTransit;
    }
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const auto rank = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    const auto at = values.begin() + rank;
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

struct RenderRun {
    std::vector<double> frameMs;
    std::vector<double> drawCalls;
    double transitEndedAt = -1.0;
    platform::RenderStats last;
    int madeInPlay = 0; // shader compiles and mesh or texture uploads after the first frame, not at a load
    int startStep = 0; // automatic quality: where the run began (the stored step)
    int finalStep = 0; // where it ended
    int changes = 0;   // how often it moved
};

// How one quality is drawn: the materials' budgets and the samples per pixel that go with it.
struct Quality {
    const char* name;
    int samples;
    const char* suffix;    // of the figures' names
    bool multisampled;     // smoothed by samples even where the renderer would use its edge pass
};

void PlayAndDraw(BenchWindow& window, platform::GlRenderer& renderer, const Quality& quality, RenderRun& run) {
    engine::World world;
    world.screen() = {windowWidth, windowHeight};
    renderer.SetSamples(quality.samples);
    if (quality.multisampled) renderer.SetSmoothing(platform::GlRenderer::Smoothing::multisample);
    Tarvik::AutoPlayer* bot = nullptr;
    content::LoadMainScene(world, [&](engine::World& w) {
        engine::SettingsStore::In(w).SetInt(Tarvik::LevelManager::levelKey, 40);
        content::SkipStartUpPopups(w);
        engine::SettingsStore::In(w).SetString(Tarvik::ShaderLodSetup::qualityKey, quality.name);
        engine::SettingsStore::In(w).SetInt(Tarvik::QualityManager::stepKey, run.startStep);
        w.services().Set<engine::Font>(&renderer.font());
        bot = &Tarvik::AutoPlayer::Install(w);
    });

    TransitWatch transit;
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window.window, &drawableWidth, &drawableHeight);
    const auto notAtLoads = [&renderer] { return renderer.stats().firstUses - renderer.stats().prepared; };
    int afterFirstFrame = -1;
    while (!world.quitRequested() && world.clock().timeAsDouble() < longestRun && !transit.Done(world)) {
        SDL_PumpEvents();
        world.Step(step);
        bot->Play(world);
        transit.Look(world);
        const auto start = std::chrono::steady_clock::now();
        renderer.Render(world, drawableWidth, drawableHeight);
        SDL_GL_SwapWindow(window.window);
        // The software rasteriser works behind the calls: wait for it so its work is counted.
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        run.frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        run.drawCalls.push_back(renderer.stats().drawCalls);
        if (afterFirstFrame < 0) afterFirstFrame = notAtLoads();
    }
    run.madeInPlay = notAtLoads() - afterFirstFrame;
    run.transitEndedAt = transit.endedAt;
    run.last = renderer.stats();
    if (const auto* chooser = world.FindObjectOfType<Tarvik::QualityManager>()) {
        run.finalStep = chooser->step();
        run.changes = chooser->changes();
    }
    world.services().Set<engine::Font>(nullptr);
}

void Report(const RenderRun& run, const std::string& suffix) {
    const size_t frames = run.frameMs.size();
    if (run.transitEndedAt < 0.0)
        std::printf("# render%s: %zu frames, no transit within %.0f s of game time\n", suffix.c_str(), frames,
                    longestRun);
    else
        std::printf("# render%s: %zu frames, the first transit ended at %.1f s of game time\n", suffix.c_str(),
                    frames, run.transitEndedAt);
    std::printf("# render%s: %d static batches in the last frame, %d batch rebuilds in the run\n", suffix.c_str(),
                run.last.staticBatches, run.last.staticRebuilds);
    Figure("render_median_ms" + suffix, Percentile(run.frameMs, 0.5), "ms");
    Figure("render_p99_ms" + suffix, Percentile(run.frameMs, 0.99), "ms");
    Figure("draw_calls" + suffix, Percentile(run.drawCalls, 0.5), "calls");
}

// Automatic quality's figures; its first run, from a fresh save, is the untimed warm-up.
void ReportAutomatic(const RenderRun& first, const RenderRun& run) {
    std::printf("# render_auto: the first run, from a fresh save, went from step 0 to step %d in %d changes "
                "(median %.3f ms, p99 %.3f ms); this one started there\n",
                first.finalStep, first.changes, Percentile(first.frameMs, 0.5), Percentile(first.frameMs, 0.99));
    Report(run, "_auto");
    Figure("auto_step", run.finalStep, "step");
    Figure("auto_changes", run.changes, "changes");
    // The first run is the one with a fresh renderer: whatever it has not made ready at a load is
    // made in play.
    Figure("render_compiles_in_play", first.madeInPlay, "compiles and uploads");
}

} // namespace

// What drawing a frame of level 40 costs through the GL renderer in a 540×960 window, from the
// start through the first move to the next platform, the bot playing: at low quality (trimmed
// material features, no smoothing), at high quality's materials without smoothing, then at high
// quality (the target), at automatic quality, and on a software rasteriser at high quality smoothed
// by multisampling. Automatic quality starts where it settled in the untimed first run, as the game's
// next start begins at the step its last one reached.
void RunRenderSuite() {
    BenchWindow window;
    const std::string failure = window.Open();
    if (!failure.empty()) {
        std::printf("# render: skipped, %s\n", failure.c_str());
        return;
    }
    platform::GlRenderer renderer;
    if (!renderer.Init()) {
        std::printf("# render: skipped, the renderer does not start on this context\n");
        return;
    }
    // High quality's materials without smoothing too, so the two costs can be told apart; and with
    // multisampling where the renderer smooths by its edge pass, for comparison.
    const platform::GlRenderer::Smoothing chosen = renderer.smoothing();
    std::printf("# render: edges smoothed by %s\n",
                chosen == platform::GlRenderer::Smoothing::edgePass ? "the edge pass" : "multisampling");
    const Quality qualities[] = {{"low", 0, "_low", false},
                                 {"high", 0, "_high_1x", false},
                                 {"high", 4, "", false},
                                 {"auto", 4, "_auto", false},
                                 {"high", 4, "_high_msaa", true}};
    const Quality& automatic = qualities[3];
    // One run untimed first: the driver compiles its shader variants and warms its caches there,
    // which would otherwise weigh on whichever quality came first. It runs at automatic quality from
    // a fresh save, which starts at high quality and passes through every step it needs.
    RenderRun warmUp;
    PlayAndDraw(window, renderer, automatic, warmUp);
    for (const Quality& quality : qualities) {
        if (quality.multisampled && chosen == platform::GlRenderer::Smoothing::multisample) continue;
        RenderRun run;
        if (&quality == &automatic) run.startStep = warmUp.finalStep;
        PlayAndDraw(window, renderer, quality, run);
        renderer.SetSmoothing(chosen);
        if (&quality == &automatic) ReportAutomatic(warmUp, run);
        else Report(run, quality.suffix);
    }
}

} // namespace bench
