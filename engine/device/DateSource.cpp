#include "engine/device/DateSource.h"

#include "engine/core/World.h"
#include "engine/device/SystemDateSource.h"

#include <memory>

namespace engine {

DateSource& DateSource::Current() {
    if (World* world = World::CurrentOrNull()) return In(*world);
    static SystemDateSource withoutWorld;
    return withoutWorld;
}

DateSource& DateSource::In(World& world) {
    if (DateSource* installed = world.services().Get<DateSource>()) return *installed;
    return world.services().Own<DateSource>(std::make_unique<SystemDateSource>());
}

} // namespace engine
