#include "platform/sdl/SdlEvents.h"

#include "engine/core/World.h"

#include <SDL.h>

namespace platform {

namespace {
// Pixels with y from the bottom, as the game expects.
glm::vec2 FromWindow(engine::World& world, float x, float y) {
    return {x, static_cast<float>(world.screen().height) - y};
}
} // namespace

void SdlEvents::Handle(const SDL_Event& event, engine::World& world) {
    engine::Input& input = world.input();
    switch (event.type) {
    case SDL_QUIT: world.RequestQuit(); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        input.ReportPointer(event.type == SDL_MOUSEBUTTONDOWN,
                            FromWindow(world, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        input.ReportPointerPosition(
            FromWindow(world, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        glm::vec2 pixel{event.tfinger.x * static_cast<float>(world.screen().width),
                        (1.0f - event.tfinger.y) * static_cast<float>(world.screen().height)};
        if (event.type == SDL_FINGERMOTION)
            input.ReportPointerPosition(pixel);
        else
            input.ReportPointer(event.type == SDL_FINGERDOWN, pixel);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            input.ReportKey(engine::KeyCode::escape, event.type == SDL_KEYDOWN);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            world.screen().width = event.window.data1;
            world.screen().height = event.window.data2;
        } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            Pause(world, true);
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
            Pause(world, false);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            world.SendApplicationFocus(false);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            world.SendApplicationFocus(true);
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: Pause(world, true); break;
    case SDL_APP_DIDENTERFOREGROUND: Pause(world, false); break;
    default: break;
    }
}

void SdlEvents::Pause(engine::World& world, bool value) {
    if (paused == value) return;
    paused = value;
    world.SendApplicationPause(value); // saves the settings too
}

} // namespace platform
