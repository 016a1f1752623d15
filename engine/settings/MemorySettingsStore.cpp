#include "engine/settings/MemorySettingsStore.h"

namespace engine {

bool MemorySettingsStore::Write() {
    ++saveCount;
    return !failing;
}

} // namespace engine
