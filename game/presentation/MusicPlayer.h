#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {
class AudioSource;
}

namespace Tarvik {

// The music loop under the whole game: louder on the menus than in play, quieter while a sound
// effect plays (so the effects stay clear), and silent while the sound switch is off. The volume
// glides to each new level on real time, so nothing steps.
class MusicPlayer : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip;
    float menuVolume = 0.3f;
    float playVolume = 0.15f;
    float duckFactor = 0.45f; // share of the volume left while an effect plays
    float glideRate = 4.0f;   // per second of real time, of the way left to the target

    void Start() override;
    void Update() override;

    // Where the volume is heading now.
    float TargetVolume() const;
    float volume() const { return current; }

private:
    engine::AudioSource* source = nullptr;
    float current = 0.0f;
};

} // namespace Tarvik
