#include "platform/web/WebVibration.h"

#include <emscripten.h>

namespace {

// The page counts the pulses it passed on (tarvikVibrations), so a test can see them without a motor.
// Before the player's first touch the browser refuses the call (and says so in the console): the
// pulse stays recorded only.
EM_JS(void, tarvik_vibrate, (int milliseconds), {
    if (!window.tarvikTouched) return;
    if (milliseconds > 0) window.tarvikVibrations = (window.tarvikVibrations || 0) + 1;
    if (typeof navigator.vibrate === "function") {
        try {
            navigator.vibrate(milliseconds);
        } catch (e) {
        }
    }
});

} // namespace

namespace platform {

void WebVibration::Cancel() {
    RecordingVibration::Cancel();
    tarvik_vibrate(0);
}

// The browser knows no strength: the pulse's length is all it takes.
void WebVibration::Vibrate(int milliseconds, int amplitude) {
    RecordingVibration::Vibrate(milliseconds, amplitude);
    tarvik_vibrate(milliseconds);
}

} // namespace platform
