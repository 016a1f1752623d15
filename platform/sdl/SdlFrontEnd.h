#pragma once

#include <filesystem>
#include <memory>

struct SDL_Window;

namespace engine {
class World;
}

namespace platform {

class GlRenderer;
class SdlEvents;

// The desktop and browser front end: a portrait window with a GL context and the mouse as the
// finger. The app's frame loop calls it each frame to read input, measure the frame and present it.
class SdlFrontEnd {
public:
    SdlFrontEnd();
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    // In a browser: samples per pixel of the canvas itself (its own antialiasing); call before Open.
    void SetCanvasSamples(int samples) { canvasSamples = samples; }
    // False (logged) when no window can be shown, also when there is no display to show it on.
    bool Open(const char* title, int width, int height);
    // Whether SDL's video driver puts windows on a screen; `requested` is SDL_VIDEODRIVER, if set.
    static bool ShowsOnADisplay(const char* driver, const char* requested);
    static constexpr const char* noDisplayMessage =
        "No display: there is no screen to open the window on (DISPLAY and WAYLAND_DISPLAY are not usable). "
        "Run with --headless for a run without a window, or under a display (e.g. xvfb-run)";
    // Once before the first frame and once after the last: the window's size and the glyphs that
    // measure text reach the world, and leave it again.
    void Begin(engine::World& world);
    void End(engine::World& world);
    // Starts a frame: the events since the last one go to the world.
    void PollInput(engine::World& world);
    // A frame the embedding page holds (its host paused the game): the events that came are dropped
    // and the held time stays out of the next frame's length, so the game's clocks stand still.
    void Hold();
    // Minimised, hidden or in the background: the frame neither steps nor draws.
    bool Paused() const;
    // Wall time from the start of the last frame that took one to the start of this one. The frame
    // after a pause is as long as the pause, which the clock clamps as after a stall.
    double TakeFrameLength();
    // Draws the world and shows it.
    void Present(engine::World& world);
    // Before the first frame: compiles up to `variantsAtMost` of the shader variants the world's
    // scenes draw with (GlRenderer::PrepareSome); true once all are.
    bool PrepareSome(engine::World& world, int variantsAtMost);
    // While paused: waits without using the CPU for the next event (handed to the world), a quarter
    // of a second at most, so the caller still looks around four times a second.
    void WaitWhilePaused(engine::World& world);
    // Vsync usually paces frames; without it, sleeps off what is left of the frame the clock asks for.
    void Pace(engine::World& world) const;
    // Sets the window's size in pixels (a page sizes its canvas to the screen it has).
    void Resize(int width, int height);
    void WindowSize(int& width, int& height) const;
    // Writes the last frame drawn as a PNG; false (logged) when there is none or it cannot be written.
    // Samples per pixel of the drawn frame (0: no multisampling); call after Open.
    void SetSamples(int samples);
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    std::unique_ptr<GlRenderer> renderer; // goes before the GL context
    std::unique_ptr<SdlEvents> events;
    unsigned long long lastFrame = 0;
    unsigned long long frameStart = 0;
    SDL_Window* window = nullptr;
    void* glContext = nullptr;
    bool sdlStarted = false;
    int canvasSamples = 0;
};

} // namespace platform
