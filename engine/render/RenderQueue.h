#pragma once

namespace engine {

// Draw order buckets: lower queues draw first. Opaque geometry sorts front to back inside its
// queue, transparent ones back to front.
struct RenderQueue {
    static constexpr int background = 1000;
    static constexpr int geometry = 2000;
    static constexpr int alphaTest = 2450;
    static constexpr int transparent = 3000;
    static constexpr int overlay = 4000;
};

} // namespace engine
