#pragma once

#include "engine/device/RecordingVibration.h"

namespace platform {

// A desktop has no motor: each pulse is recorded as on the headless motor and written to the
// log, e.g. "Vibration: 20 ms pulse at amplitude 1", so a windowed run shows when the phone would
// buzz. Cancels are counted but not logged: the game cancels before every pulse, and one line per
// pulse keeps the log readable.
class DesktopVibration : public engine::RecordingVibration {
public:
    void Vibrate(int milliseconds, int amplitude) override;
};

} // namespace platform
