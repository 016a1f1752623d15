/*
 * Ties a world's bridge to its frame loop: Install registers the system, and BeforeUpdate drains
 * that world's queued answers.
 */
#include "engine/host/HostDispatchSystem.h"

#include "engine/core/World.h"
#include "engine/host/HostBridge.h"

#include <memory>

namespace engine {

HostDispatchSystem& HostDispatchSystem::Install(World& world) {
    // Without this check a repeated call would add another system to the frame.
    if (HostDispatchSystem* installed = world.services().Get<HostDispatchSystem>()) return *installed;
    auto& system = world.services().Own<HostDispatchSystem>(std::make_unique<HostDispatchSystem>());
    world.AddFrameSystem(&system);
    return system;
}

void HostDispatchSystem::BeforeUpdate(World& world) { HostBridge::In(world).DispatchPending(); }

} // namespace engine
