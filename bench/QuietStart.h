#pragma once

#include "engine/core/World.h"
#include "engine/device/DateSource.h"
#include "engine/settings/SettingsStore.h"
#include "game/ui/DailyBonusManager.h"
#include "game/ui/RateMeController.h"

namespace bench {

// Today's daily bonus taken and the rate-me popup answered, so a benchmark's bot goes straight from
// the main menu into play (the benchmark worlds have no UI clicks for the popups' buttons).
inline void SkipStartUpPopups(engine::World& world) {
    engine::SettingsStore& store = engine::SettingsStore::In(world);
    store.SetString(Tarvik::DailyBonusManager::dateKey, engine::DateSource::In(world).LocalDateText());
    store.SetInt(Tarvik::RateMeController::mayShowKey, 0);
}

} // namespace bench
