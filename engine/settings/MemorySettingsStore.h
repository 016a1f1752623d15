#pragma once

#include "engine/settings/SettingsStore.h"

namespace engine {

// A store that keeps its values in memory only, for headless runs and tests; it counts the saves so a
// test can assert when the game flushed its settings.
class MemorySettingsStore : public SettingsStore {
public:
    int SaveCount() const { return saveCount; }
    // Makes every later save fail, as a full disk would.
    void FailSaves(bool fail) { failing = fail; }

protected:
    bool Write(bool syncFolder) override;

private:
    bool failing = false;
    int saveCount = 0;
};

} // namespace engine
