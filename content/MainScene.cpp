/*
 * Takes a bare world to a loaded main scene, and can write saved values that keep the start-up
 * popups away.
 */
#include "content/MainScene.h"

#include "content/Content.h"
#include "engine/core/World.h"
#include "engine/device/DateSource.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/meta/DailyBonusManager.h"
#include "game/meta/RateMeController.h"

#include <memory>

namespace content {

bool LoadMainScene(engine::World& world, const BeforeLoad& beforeLoad) {
    if (!world.services().Get<engine::SettingsStore>())
        world.services().Own<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
    RegisterContent(world);
    if (beforeLoad) beforeLoad(world);
    return world.scenes().LoadScene(mainSceneName) != nullptr;
}

// Has the signature of BeforeLoad, so it can be passed straight to LoadMainScene, which has a
// settings store in place by the time it calls the hook.
void SkipStartUpPopups(engine::World& world) {
    engine::SettingsStore& store = engine::SettingsStore::In(world);
    store.SetString(Tarvik::DailyBonusManager::dateKey, engine::DateSource::In(world).LocalDateText());
    store.SetInt(Tarvik::RateMeController::mayShowKey, 0);
}

} // namespace content
