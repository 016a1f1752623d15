#pragma once

#include "engine/core/FrameSystem.h"

namespace engine {

// Hands the host's queued answers to the world's bridge listeners once a
// frame, before Update, so game code only ever sees them on the main thread.
class HostDispatchSystem : public FrameSystem {
public:
    // Creates the world's system (kept among its services) and adds it to the
    // frame; a second call returns the one already there.
    static HostDispatchSystem& Install(World& world);

    void BeforeUpdate(World& world) override;
};

} // namespace engine
