/*
 * Builds clips in memory, with the factories handing ownership to a shared_ptr so several sources
 * can hold one clip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : clipName(std::move(name)), lengthSeconds(std::max(lengthSeconds, 0.0f)) {}

// Length follows from the data: 22050 samples at 44100 Hz last 0.5 s. Members initialise in
// declaration order, so the size is read before the move empties monoSamples.
AudioClip::AudioClip(std::string name, std::vector<float> monoSamples, int sampleRate)
    : clipName(std::move(name)),
      lengthSeconds(sampleRate > 0 ? static_cast<float>(monoSamples.size()) / sampleRate : 0.0f),
      pcm(std::move(monoSamples)), rate(std::max(sampleRate, 0)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> monoSamples,
                                                  int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(monoSamples), sampleRate);
}

} // namespace engine
