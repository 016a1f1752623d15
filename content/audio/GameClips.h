#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <vector>

namespace content::GameClips {

// The game's sixteen sound effects in the sound manager's clip order, each clip named after its
// clip type. Synthesised on the first call and shared by every later one.
std::vector<std::shared_ptr<engine::AudioClip>> Make();

} // namespace content::GameClips
