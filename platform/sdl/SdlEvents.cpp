/*
 * Translates SDL events one at a time into engine device events and applies them to the world.
 * Mouse and touch both end up as the same pointer events, in pixels counted from the bottom left,
 * while keys, window changes and app lifecycle events become back, resize, focus, pause and resume
 * events. Pausing goes through a stored flag, which the front end also reads to decide whether a
 * frame runs.
 */
#include "platform/sdl/SdlEvents.h"

#include "engine/core/World.h"
#include "engine/input/DeviceEvents.h"

#include <SDL.h>

namespace platform {

namespace {
// Pixels with y from the bottom, as the game expects.
glm::vec2 FromWindow(engine::World& world, float x, float y) {
    // On a screen 800 high, a click at y = 0 (the top edge) becomes 800 and one at y = 600 becomes
    // 200.
    return {x, static_cast<float>(world.screen().height) - y};
}
} // namespace

void SdlEvents::Handle(const SDL_Event& event, engine::World& world) {
    using Kind = engine::DeviceEvent::Kind;
    using engine::DeviceEvents;
    switch (event.type) {
    case SDL_QUIT: DeviceEvents::Apply(world, DeviceEvents::Simple(Kind::quit)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch; the finger event of
        // the same touch is the one kept.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        DeviceEvents::Apply(world, DeviceEvents::Pointer(event.type == SDL_MOUSEBUTTONDOWN ? Kind::pointerDown
                                                                                           : Kind::pointerUp,
                                                         FromWindow(world, static_cast<float>(event.button.x),
                                                                    static_cast<float>(event.button.y))));
        break;
    case SDL_MOUSEMOTION:
        // Real mouse moves pass whether or not a button is held.
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        DeviceEvents::Apply(world, DeviceEvents::Pointer(Kind::pointerMove,
                                                         FromWindow(world, static_cast<float>(event.motion.x),
                                                                    static_cast<float>(event.motion.y))));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // The reverse case: a finger event made from the mouse, which the mouse cases above
        // already deliver.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Finger positions are fractions of the window with y pointing down: y = 0.25 on a screen
        // 800 high gives 0.75 * 800 = 600 from the bottom.
        glm::vec2 pixel{event.tfinger.x * static_cast<float>(world.screen().width),
                        (1.0f - event.tfinger.y) * static_cast<float>(world.screen().height)};
        const Kind kind = event.type == SDL_FINGERMOTION ? Kind::pointerMove
                          : event.type == SDL_FINGERDOWN ? Kind::pointerDown
                                                         : Kind::pointerUp;
        DeviceEvents::Apply(world, DeviceEvents::Pointer(kind, pixel));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDLK_AC_BACK is Android's back button; Escape does the same on a keyboard.
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            DeviceEvents::Apply(
                world, DeviceEvents::Simple(event.type == SDL_KEYDOWN ? Kind::backDown : Kind::backUp));
        break;
    case SDL_WINDOWEVENT:
        // SDL sends this for every size change, including those made through SDL_SetWindowSize,
        // which SDL_WINDOWEVENT_RESIZED leaves out.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            DeviceEvents::Apply(world, DeviceEvents::Resized(event.window.data1, event.window.data2));
        } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN) {
            Pause(world, true);
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
            Pause(world, false);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            DeviceEvents::Apply(world, DeviceEvents::Simple(Kind::focusLost));
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            DeviceEvents::Apply(world, DeviceEvents::Simple(Kind::focusGained));
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: Pause(world, true); break;
    case SDL_APP_DIDENTERFOREGROUND: Pause(world, false); break;
    default: break;
    }
}

void SdlEvents::Pause(engine::World& world, bool value) {
    // Several events can announce one change, such as minimised and then hidden; only the first
    // gets past here. The flag starts false, so a "shown" event at startup sends no resume.
    if (paused == value) return;
    paused = value;
    // Pausing saves the settings too.
    engine::DeviceEvents::Apply(world,
                                engine::DeviceEvents::Simple(value ? engine::DeviceEvent::Kind::paused
                                                                   : engine::DeviceEvent::Kind::resumed));
}

} // namespace platform
