/*
 * Looks among the world's services first, so later calls share the instance the first one
 * installed.
 */
#include "engine/render/ShaderWarmUp.h"

#include "engine/core/World.h"

#include <memory>

namespace engine {

ShaderWarmUp& ShaderWarmUp::Of(World& world) {
    if (auto* warmUp = world.services().Get<ShaderWarmUp>()) return *warmUp;
    return world.services().Own<ShaderWarmUp>(std::make_unique<ShaderWarmUp>());
}

} // namespace engine
