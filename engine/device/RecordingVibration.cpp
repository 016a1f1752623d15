/*
 * Keeps vibration requests in memory as a list of pulses, each noting whether a cancel came since
 * the one before.
 */
#include "engine/device/RecordingVibration.h"

#include "engine/core/World.h"

namespace engine {

void RecordingVibration::Cancel() {
    ++cancels;
    cancelledSincePulse = true;
}

void RecordingVibration::Vibrate(int milliseconds, int amplitude) {
    World* world = World::CurrentOrNull();
    double time = world ? world->clock().unscaledTimeAsDouble() : static_cast<double>(pulses.size());
    // Dropping the older half at once, not one per pulse, keeps the erase rare.
    if (pulses.size() >= historyLimit) pulses.erase(pulses.begin(), pulses.begin() + historyLimit / 2);
    pulses.push_back({milliseconds, amplitude, time, cancelledSincePulse});
    cancelledSincePulse = false;
}

void RecordingVibration::Clear() {
    pulses.clear();
    cancels = 0;
    cancelledSincePulse = false;
}

} // namespace engine
