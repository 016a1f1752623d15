#pragma once

#include <string>

namespace engine {

// One start of a clip as the headless back end saw it.
struct PlayedSound {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    int voice = -1;
    double time = 0.0; // the world's unscaled time, or the play's number without a world
};

} // namespace engine
