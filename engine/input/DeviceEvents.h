#pragma once

#include "engine/input/DeviceEvent.h"

namespace engine {

class World;

// The one way device events reach a world, so that a recording hears exactly what came from
// outside (the automatic player reports to Input directly: it is part of the program).
class DeviceEvents {
public:
    static void Apply(World& world, const DeviceEvent& event);

    static DeviceEvent Pointer(DeviceEvent::Kind kind, glm::vec2 position) { return {kind, position, 0, 0}; }
    static DeviceEvent Simple(DeviceEvent::Kind kind) { return {kind, glm::vec2(0.0f), 0, 0}; }
    static DeviceEvent Resized(int width, int height) {
        return {DeviceEvent::Kind::resized, glm::vec2(0.0f), width, height};
    }
    static DeviceEvent Drawn(float drawMs, int step) {
        return {DeviceEvent::Kind::drawn, glm::vec2(0.0f), 0, 0, drawMs, step};
    }
};

} // namespace engine
