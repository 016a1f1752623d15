#include "engine/render/RenderQuality.h"

#include "engine/core/World.h"

#include <algorithm>
#include <memory>

namespace engine {

void RenderQuality::Report(float drawMs, int drawnAtStep) {
    // What was taken is gone; what is left waits, the oldest giving way when the array is full.
    if (taken > 0) {
        std::copy(costs.begin() + taken, costs.begin() + count, costs.begin());
        count -= taken;
        taken = 0;
    }
    if (count == static_cast<int>(costs.size())) {
        std::copy(costs.begin() + 1, costs.end(), costs.begin());
        --count;
    }
    costs[static_cast<size_t>(count++)] = {drawMs, drawnAtStep};
}

std::span<const RenderQuality::Cost> RenderQuality::Take() {
    const std::span<const Cost> fresh(costs.data() + taken, static_cast<size_t>(count - taken));
    taken = count;
    return fresh;
}

RenderQuality& RenderQuality::Of(World& world) {
    if (auto* quality = world.services().Get<RenderQuality>()) return *quality;
    return world.services().Own<RenderQuality>(std::make_unique<RenderQuality>());
}

} // namespace engine
