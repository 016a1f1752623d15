#pragma once

namespace engine {

// One vibration as the recording motor saw it.
struct VibrationPulse {
    int milliseconds = 0;
    int amplitude = 0;
    double time = 0.0;           // the world's unscaled time, or the pulse's number without a world
    bool cancelledFirst = false; // Cancel() was called since the previous pulse
};

} // namespace engine
