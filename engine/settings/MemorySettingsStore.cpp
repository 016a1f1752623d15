#include "engine/settings/MemorySettingsStore.h"

namespace engine {

bool MemorySettingsStore::Save() {
    ++saveCount;
    return true;
}

} // namespace engine
