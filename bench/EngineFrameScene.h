#pragma once

#include "engine/core/World.h"

namespace bench {

// 1,000 components that turn their entity every frame and 200 running
// routines that wait a frame or a short time in turn: the per-frame cost of
// the engine's own bookkeeping.
void BuildEngineFrameScene(engine::World& world);

} // namespace bench
