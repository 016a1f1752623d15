/*
 * Stores nothing outside memory; every save attempt is counted, including those told to fail.
 */
#include "engine/settings/MemorySettingsStore.h"

namespace engine {

bool MemorySettingsStore::Write(bool /*syncFolder*/) {
    ++saveCount;
    return !failing;
}

} // namespace engine
