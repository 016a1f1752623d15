#pragma once

#include "engine/device/Vibration.h"
#include "engine/device/VibrationPulse.h"

#include <cstddef>
#include <vector>

namespace engine {

// The headless motor: records each pulse (the latest historyLimit / 2 to historyLimit of them, so a
// long run's memory stays flat) and counts cancels.
class RecordingVibration : public Vibration {
public:
    static constexpr std::size_t historyLimit = 4096;

    void Cancel() override;
    void Vibrate(int milliseconds, int amplitude) override;

    const std::vector<VibrationPulse>& Pulses() const { return pulses; }
    int CancelCount() const { return cancels; }
    void Clear();

private:
    std::vector<VibrationPulse> pulses;
    int cancels = 0;
    bool cancelledSincePulse = false;
};

} // namespace engine
