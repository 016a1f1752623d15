/*
 * Adds a log line to each recorded pulse, with the default amplitude named in words instead of by
 * its number.
 */
#include "platform/device/DesktopVibration.h"

#include "engine/core/Log.h"

#include <string>

namespace platform {

namespace {

std::string Strength(int amplitude) {
    if (amplitude == engine::Vibration::defaultAmplitude) return "the default amplitude";
    return "amplitude " + std::to_string(amplitude);
}

} // namespace

void DesktopVibration::Vibrate(int milliseconds, int amplitude) {
    // The override replaces the base method, so recording has to be called here.
    RecordingVibration::Vibrate(milliseconds, amplitude);
    engine::Log::Detail("Vibration: " + std::to_string(milliseconds) + " ms pulse at " + Strength(amplitude));
}

} // namespace platform
