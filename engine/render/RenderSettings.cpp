/*
 * Finds the world's drawing settings, or installs default ones that the world's services own from
 * then on.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

#include <memory>

namespace engine {

RenderSettings& RenderSettings::Of(World& world) {
    if (auto* settings = world.services().Get<RenderSettings>()) return *settings;
    return world.services().Own<RenderSettings>(std::make_unique<RenderSettings>());
}

} // namespace engine
