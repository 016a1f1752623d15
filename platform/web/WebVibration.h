#pragma once

#include "engine/device/RecordingVibration.h"

namespace platform {

// The phone's motor through the browser's navigator.vibrate, where the browser has it (Android's do;
// iPhones' do not, and there a pulse is only recorded). Pulses are recorded as on the headless motor.
class WebVibration : public engine::RecordingVibration {
public:
    void Cancel() override;
    void Vibrate(int milliseconds, int amplitude) override;
};

} // namespace platform
