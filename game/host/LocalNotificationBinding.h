#pragma once

#include "engine/core/Component.h"

namespace Bindings {

// Where local notifications would be scheduled when the player leaves and
// cleared when they come back. The game schedules none, so the handlers are empty.
class LocalNotificationBinding : public engine::Component {
public:
    static inline bool test = true;

    void Start() override;
    void OnDestroy() override;

    void ApplicationPaused(bool /*paused*/) {}
    void ClearNotifications() {}
    void GameManager_OnCityChanged(int /*level*/) {}

private:
    bool joined = false;
};

} // namespace Bindings
