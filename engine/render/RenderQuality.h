#pragma once

#include <array>
#include <span>

namespace engine {

class World;

// What the renderer may spend on a frame, and what its frames cost: the game chooses the first (the
// quality step), the renderer reports the second. One per world, kept as a world service:
// RenderQuality::Of(world) installs it on first use, so both sides always find the same one.
struct RenderQuality {
    // The scene's edges smoothed (by the edge pass or multisampling, where samples are asked for).
    bool smoothEdges = true;
    // The 3D scene is drawn into a target of this part of the window's pixels in each direction and
    // scaled up to the window; the UI and text are always drawn at the window's resolution.
    float sceneScale = 1.0f;
    // Names the settings above; the renderer hands it back with each cost, so a cost measured a few
    // frames late under the previous settings is told apart.
    int step = 0;
    // Someone takes the costs (automatic quality); the renderer times its frames only then.
    bool timed = false;

    struct Cost {
        float drawMs = 0.0f; // the drawing's own time, not the wait for the display
        int step = 0;
    };
    // One frame's drawing time, from the renderer through DeviceEvents (a recording hears it). When
    // nobody takes them, the oldest are dropped.
    void Report(float drawMs, int drawnAtStep);
    // The costs reported since the last call, oldest first; valid until the next Report.
    std::span<const Cost> Take();

    static RenderQuality& Of(World& world);

private:
    std::array<Cost, 16> costs{};
    int count = 0;
    int taken = 0;
};

} // namespace engine
