/*
 * Hands one device event first to the world's listener, if one is installed, then to the part of
 * the world its kind concerns: input, focus, pause, screen size, quitting or render quality.
 */
#include "engine/input/DeviceEvents.h"

#include "engine/core/World.h"
#include "engine/input/DeviceEventListener.h"
#include "engine/render/RenderQuality.h"

namespace engine {

void DeviceEvents::Apply(World& world, const DeviceEvent& event) {
    // Runs before the switch, so the listener hears the event while the world is still unchanged
    // by it.
    if (DeviceEventListener* listener = world.services().Get<DeviceEventListener>()) listener->Heard(event);
    Input& input = world.input();
    using Kind = DeviceEvent::Kind;
    switch (event.kind) {
    // Input holds pointer and key reports until its next BeginFrame; a repeated down updates the
    // position but adds no second press.
    case Kind::pointerDown: input.ReportPointer(true, event.position); break;
    case Kind::pointerUp: input.ReportPointer(false, event.position); break;
    case Kind::pointerMove: input.ReportPointerPosition(event.position); break;
    case Kind::backDown: input.ReportKey(KeyCode::escape, true); break;
    case Kind::backUp: input.ReportKey(KeyCode::escape, false); break;
    case Kind::focusGained: world.SendApplicationFocus(true); break;
    case Kind::focusLost: world.SendApplicationFocus(false); break;
    case Kind::paused: world.SendApplicationPause(true); break;
    case Kind::resumed: world.SendApplicationPause(false); break;
    case Kind::resized:
        world.screen().width = event.width;
        world.screen().height = event.height;
        break;
    case Kind::quit: world.RequestQuit(); break;
    case Kind::drawn: RenderQuality::Of(world).Report(event.drawMs, event.step); break;
    }
}

} // namespace engine
