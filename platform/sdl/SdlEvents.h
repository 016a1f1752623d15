#pragma once

union SDL_Event;

namespace engine {
class World;
}

namespace platform {

// Turns SDL events into the engine's input and app events. The mouse is the
// finger; touches arrive as fingers and as synthetic mouse events, and only
// one of the two is kept so a tap never counts twice.
class SdlEvents {
public:
    void Handle(const SDL_Event& event, engine::World& world);
    // Minimised, hidden or sent to the background: the game neither steps nor draws.
    bool Paused() const { return paused; }

private:
    void Pause(engine::World& world, bool paused);

    bool paused = false;
};

} // namespace platform
