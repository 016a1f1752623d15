#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <vector>

namespace content::GameClips {

// The game's sixteen sound effects in the sound manager's clip order, each clip named after its
// clip type. Synthesised on the first call and shared by every later one.
std::vector<std::shared_ptr<engine::AudioClip>> Make();

// The music: a light loop of eight bars (20 s) that plays under the whole game. Made on the first
// call and shared by every later one.
std::shared_ptr<engine::AudioClip> Music();

} // namespace content::GameClips
