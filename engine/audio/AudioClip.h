#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: a name, a length and, for back ends that really play, its mono
// PCM samples. Headless a clip may carry no samples at all; its length alone
// decides how long it plays. Shared by every source that plays it.
class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds);
    AudioClip(std::string name, std::vector<float> monoSamples, int sampleRate);

    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> monoSamples,
                                                  int sampleRate);

    const std::string& name() const { return clipName; }
    float length() const { return lengthSeconds; }
    bool hasSamples() const { return !pcm.empty(); }
    const std::vector<float>& samples() const { return pcm; }
    int sampleRate() const { return rate; }

private:
    std::string clipName;
    float lengthSeconds;
    std::vector<float> pcm; // mono, -1..1
    int rate = 0;
};

} // namespace engine
