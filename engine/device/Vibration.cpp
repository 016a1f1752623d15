#include "engine/device/Vibration.h"

#include "engine/core/World.h"
#include "engine/device/RecordingVibration.h"

#include <memory>

namespace engine {

Vibration& Vibration::Current() {
    if (World* world = World::CurrentOrNull()) return In(*world);
    static RecordingVibration withoutWorld;
    return withoutWorld;
}

Vibration& Vibration::In(World& world) {
    if (Vibration* installed = world.services().Get<Vibration>()) return *installed;
    return world.services().Own<Vibration>(std::make_unique<RecordingVibration>());
}

} // namespace engine
