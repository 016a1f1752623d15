/*
 * Looks up the board switch as BoardManager, keeping one shared cached reference.
 */
#include "game/core/BoardSwitch.h"

#include "game/core/InstanceLookup.h"

namespace Tarvik {

BoardSwitch* BoardSwitch::Instance() {
    static engine::Ref<BoardSwitch> cache;
    return FindInstance(cache, "BoardManager");
}

} // namespace Tarvik
