/*
 * Both lookups fall back to RecordingVibration, so without an installed motor pulses are recorded
 * instead of felt.
 */
#include "engine/device/Vibration.h"

#include "engine/core/ServiceAccess.h"
#include "engine/device/RecordingVibration.h"

namespace engine {

Vibration& Vibration::Current() { return CurrentService<Vibration, RecordingVibration>(); }

Vibration& Vibration::In(World& world) { return ServiceIn<Vibration, RecordingVibration>(world); }

} // namespace engine
