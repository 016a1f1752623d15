#pragma once

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace Utils {

// Turns the platform's two signals about leaving the foreground (pause and
// focus) into one paused flag, raising ApplicationPausedEvent only when the
// flag really changes: the second signal of a pair raises nothing.
class ApplicationPauseHelper : public engine::Component {
public:
    using ApplicationPausedDelegate = engine::Event<bool>;

    static bool IsApplicationPaused() { return paused; }
    static inline ApplicationPausedDelegate ApplicationPausedEvent;

    void OnApplicationPause(bool pausedNow) override { SetPaused(pausedNow); }
    void OnApplicationFocus(bool hasFocus) override { SetPaused(!hasFocus); }

    // Only the helper writes the flag; public so the platform's signals can be replayed by hand.
    static void SetPaused(bool value);

private:
    static inline bool paused = false;
};

} // namespace Utils
