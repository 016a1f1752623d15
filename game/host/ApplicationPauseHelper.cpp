/*
 * The flag is stored before the event goes out, so handlers querying it see the new value.
 */
#include "game/host/ApplicationPauseHelper.h"

namespace Utils {

void ApplicationPauseHelper::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    ApplicationPausedEvent.Raise(value);
}

} // namespace Utils
