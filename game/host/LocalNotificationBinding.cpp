/*
 * Follows the application's pause changes from Start to OnDestroy; the joined flag keeps a
 * component destroyed before its Start from leaving an event it never joined.
 */
#include "game/host/LocalNotificationBinding.h"

#include "game/host/ApplicationPauseHelper.h"

namespace Bindings {

void LocalNotificationBinding::Start() {
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Join(this, &LocalNotificationBinding::ApplicationPaused);
    joined = true;
}

void LocalNotificationBinding::OnDestroy() {
    if (joined)
        Utils::ApplicationPauseHelper::ApplicationPausedEvent.Leave(this, &LocalNotificationBinding::ApplicationPaused);
}

} // namespace Bindings
