#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

class World;

// Scene-wide drawing settings: linear fog by distance from the camera and the ambient light.
// One per world, kept as a world service: RenderSettings::Of(world) installs it on first use, so
// game code and the renderer always find the same one.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Full scene colour up to start, full fog colour from end on.
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};

    static RenderSettings& Of(World& world);
};

} // namespace engine
