#include "engine/audio/AudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/World.h"

#include <memory>

namespace engine {

AudioBackend& AudioBackend::Current() {
    if (World* world = World::CurrentOrNull()) return In(*world);
    static RecordingAudioBackend withoutWorld;
    return withoutWorld;
}

AudioBackend& AudioBackend::In(World& world) {
    if (AudioBackend* installed = world.services().Get<AudioBackend>()) return *installed;
    return world.services().Own<AudioBackend>(std::make_unique<RecordingAudioBackend>());
}

} // namespace engine
