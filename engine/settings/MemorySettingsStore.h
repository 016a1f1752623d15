#pragma once

#include "engine/settings/SettingsStore.h"

namespace engine {

// A store that keeps its values in memory only, for headless runs and tests; it counts the saves so a
// test can assert when the game flushed its settings.
class MemorySettingsStore : public SettingsStore {
public:
    bool Save() override;
    int SaveCount() const { return saveCount; }

private:
    int saveCount = 0;
};

} // namespace engine
