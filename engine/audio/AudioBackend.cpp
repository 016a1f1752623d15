/*
 * Connects the audio accessors to the shared service lookup, naming RecordingAudioBackend as the
 * type to fall back on.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ServiceAccess.h"

namespace engine {

AudioBackend& AudioBackend::Current() { return CurrentService<AudioBackend, RecordingAudioBackend>(); }

AudioBackend& AudioBackend::In(World& world) { return ServiceIn<AudioBackend, RecordingAudioBackend>(world); }

} // namespace engine
