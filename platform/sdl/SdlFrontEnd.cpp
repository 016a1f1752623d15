/*
 * Owns the SDL window, its GL context and the renderer, and times the frames drawn with them. Open
 * builds these in order and may stop at any step; the destructor takes down whatever was reached.
 * Begin and End bracket the frames, and the event translator exists only between them. Within a
 * frame, PollInput stamps the start, TakeFrameLength measures from the previous stamp, Present
 * draws, and Pace sleeps off the rest counted from that same stamp.
 */
#include "platform/sdl/SdlFrontEnd.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/DeviceEvents.h"
#include "engine/render/Font.h"
#ifndef __EMSCRIPTEN__
#include "platform/gl/GlRasteriserThreads.h"
#endif
#include "platform/gl/GlRenderer.h"
#include "platform/gl/PngWriter.h"
#include "platform/sdl/SdlEvents.h"

#include <SDL.h>
#include "platform/gl/GlApi.h"

#include <string>

namespace platform {

// Defined here because the header only forward-declares GlRenderer and SdlEvents, and unique_ptr
// needs the complete types to delete them.
SdlFrontEnd::SdlFrontEnd() = default;

SdlFrontEnd::~SdlFrontEnd() {
    // The renderer must go while its context still exists; left to member destruction it would
    // outlive the context deleted below.
    renderer.reset();
    if (glContext) SDL_GL_DeleteContext(glContext);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
}

// An "offscreen" driver that SDL fell back to gives false, the same driver requested by name gives
// true, and "x11" gives true either way. No driver at all gives false.
bool SdlFrontEnd::ShowsOnADisplay(const char* driver, const char* requested) {
    const std::string name = driver ? driver : "";
    if (name.empty()) return false;
    const bool drawsNowhere = name == "offscreen" || name == "dummy" || name == "evdev";
    // A driver asked for by name is taken as meant (an offscreen run on purpose).
    return !drawsNowhere || (requested && name == requested);
}

bool SdlFrontEnd::Open(const char* title, int width, int height) {
    // Touches then also arrive as mouse events, which SdlEvents recognises by their device id and
    // drops.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
#ifndef __EMSCRIPTEN__
    platform::GlRasteriserThreads::MatchAffinity(); // Mesa's threads; a browser runs its own GL
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    // Set at once, so that the destructor shuts SDL down even when a later step fails.
    sdlStarted = true;
    // Without a display SDL falls back to drivers that draw nowhere: the game would run unseen.
    if (!ShowsOnADisplay(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
        engine::Log::Error(noDisplayMessage);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2. The page sizes the canvas (Resize), so SDL must not follow the browser's window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // OpenGL ES 3.0 is the API that WebGL 2 corresponds to.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // The canvas has no alpha; smoothing comes from the browser's own antialiased canvas.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, canvasSamples > 1 ? 1 : 0);
    // 0 or 1 sample means no multisampling; 4 asks for four samples per pixel.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, canvasSamples > 1 ? canvasSamples : 0);
    const Uint32 resizable = 0;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    const Uint32 resizable = SDL_WINDOW_RESIZABLE;
#endif
    // GL attributes have to be set before the window is created, since SDL picks the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | resizable | SDL_WINDOW_SHOWN);
    if (!window) {
        engine::Log::Error(std::string("The window could not be created: ") + SDL_GetError());
        return false;
    }
    glContext = SDL_GL_CreateContext(window);
    if (!glContext) {
        engine::Log::Error(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
        return false;
    }
    // Applies to the current context, which SDL_GL_CreateContext has just made current. If vsync
    // is refused, Pace still limits the rate.
    SDL_GL_SetSwapInterval(1);
    engine::Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init()) {
        engine::Log::Error("The renderer could not start on this OpenGL context");
        return false;
    }
    return true;
}

// Without a renderer, so before Open, the value is dropped, not remembered.
void SdlFrontEnd::SetSamples(int samples) {
    if (renderer) renderer->SetSamples(samples);
}

bool SdlFrontEnd::Paused() const { return events && events->Paused(); }

// Needs a successful Open: the window and the renderer are used unchecked.
void SdlFrontEnd::Begin(engine::World& world) {
    events = std::make_unique<SdlEvents>();
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    engine::DeviceEvents::Apply(world, engine::DeviceEvents::Resized(width, height));
    // Text widths measured by the game come from the glyphs that are drawn.
    world.services().Set<engine::Font>(&renderer->font());
    lastFrame = frameStart = SDL_GetPerformanceCounter();
}

void SdlFrontEnd::PollInput(engine::World& world) {
    frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) events->Handle(event, world);
}

void SdlFrontEnd::Hold() {
    SDL_Event event;
    // Emptying the queue keeps stale input from reaching the world at the next PollInput.
    while (SDL_PollEvent(&event)) {
    }
    // After a hold of 10 s, a PollInput 16 ms later yields a frame of 0.016 s, not 10.016 s.
    lastFrame = frameStart = SDL_GetPerformanceCounter();
}

double SdlFrontEnd::TakeFrameLength() {
    const double length =
        static_cast<double>(frameStart - lastFrame) / static_cast<double>(SDL_GetPerformanceFrequency());
    // A second call in the same frame returns 0.
    lastFrame = frameStart;
    return length;
}

void SdlFrontEnd::Present(engine::World& world) {
    int drawableWidth = 0, drawableHeight = 0;
    // Asked for each frame, so a resized window is drawn at its new size.
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    renderer->Render(world, drawableWidth, drawableHeight);
    SDL_GL_SwapWindow(window);
}

bool SdlFrontEnd::PrepareSome(engine::World& world, int variantsAtMost) {
    // Without a renderer there is nothing to compile, so the answer is "done" and a caller looping
    // until true can finish.
    return !renderer || renderer->PrepareSome(world, variantsAtMost);
}

void SdlFrontEnd::WaitWhilePaused(engine::World& world) {
    SDL_Event event;
    // Handles one event per call; it may be the one that ends the pause.
    if (SDL_WaitEventTimeout(&event, 250)) events->Handle(event, world);
}

void SdlFrontEnd::End(engine::World& world) {
    // The font belongs to the renderer, so the world must let go of it before the renderer is
    // destroyed.
    world.services().Set<engine::Font>(nullptr);
    events.reset();
}

void SdlFrontEnd::Resize(int width, int height) {
    // The resulting size event carries the new size to the world through SdlEvents.
    if (window) SDL_SetWindowSize(window, width, height);
}

void SdlFrontEnd::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
}

bool SdlFrontEnd::SaveScreenshot(const std::filesystem::path& file) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer || !renderer->ReadPixels(rgba, width, height)) {
        engine::Log::Error("No frame to save as " + file.string());
        return false;
    }
    if (!WritePng(file.string(), rgba, width, height)) return false;
    engine::Log::Info("Screenshot written to " + file.string());
    return true;
}

void SdlFrontEnd::Pace(engine::World& world) const {
    int target = world.clock().targetFrameRate();
    if (target <= 0) target = 60; // no wish stated: a phone's usual rate, not a busy loop
    double budget = 1.0 / target;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    // At 60 frames per second the budget is 16.67 ms; with 10 ms spent, 6.67 ms are left and the
    // cast sleeps 6. The check also keeps a negative rest from being cast to unsigned.
    if (spent < budget) SDL_Delay(static_cast<unsigned>((budget - spent) * 1000.0));
}

} // namespace platform
