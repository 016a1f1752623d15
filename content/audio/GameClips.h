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

// Makes the next piece of the effects and the music (one effect, one bar of the music, or its
// final mix), for a caller that must not stop for all of them at once (a page's start-up); true once
// nothing is left to make. Make and Music make whatever is left.
bool PrepareSome();

} // namespace content::GameClips
