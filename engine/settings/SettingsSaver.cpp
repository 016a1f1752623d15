#include "engine/settings/SettingsSaver.h"

#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Clock.h"

namespace engine {

// Only a store that was installed: a world that never used one has nothing to save.
void SettingsSaver::EndOfFrame(World& world) {
    if (auto* settings = world.services().Get<SettingsStore>()) settings->SaveIfChanged(world.clock().unscaledTimeAsDouble());
}

} // namespace engine
