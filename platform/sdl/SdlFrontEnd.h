#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

struct SDL_Window;

namespace engine {
class World;
}

namespace platform {

class GlRenderer;
class SdlEvents;

// The desktop front end: a portrait window with a GL context, the mouse as the
// finger, and a loop that steps the world with the real frame time.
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
    // Runs until the window closes, the game quits or `seconds` of game time passed.
    // afterStep, when given, hears how long each world step took (microseconds of wall time).
    // While standStill answers true the world is stepped with no time passing: input is read and
    // the frame drawn, but nothing moves.
    // While the window is hidden nothing steps or draws; Run then waits for events and calls
    // whilePaused at least four times a second.
    void Run(engine::World& world, std::optional<double> seconds,
             const std::function<void(double)>& afterStep = {}, const std::function<bool()>& standStill = {},
             const std::function<void()>& whilePaused = {});
    // The same loop a frame at a time, for hosts that call us once per frame (a browser):
    // Begin once, Frame until it returns false, then End.
    void Begin(engine::World& world);
    bool Frame(engine::World& world, std::optional<double> seconds, const std::function<void(double)>& afterStep = {},
               const std::function<bool()>& standStill = {});
    void End(engine::World& world);
    // Minimised, hidden or in the background: Frame steps and draws nothing.
    bool Paused() const;
    // Sets the window's size in pixels (a page sizes its canvas to the screen it has).
    void Resize(int width, int height);
    void WindowSize(int& width, int& height) const;
    // Writes the last frame drawn as a PNG; false (logged) when there is none or it cannot be written.
    // Samples per pixel of the drawn frame (0: no multisampling); call after Open.
    void SetSamples(int samples);
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    void PaceFrame(engine::World& world, unsigned long long frameStart) const;

    std::unique_ptr<GlRenderer> renderer; // goes before the GL context
    std::unique_ptr<SdlEvents> events;
    unsigned long long lastFrame = 0;
    SDL_Window* window = nullptr;
    void* glContext = nullptr;
    bool sdlStarted = false;
    int canvasSamples = 0;
};

} // namespace platform
