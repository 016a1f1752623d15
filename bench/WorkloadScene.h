#pragma once

#include "engine/core/World.h"

namespace bench {

// The fixed synthetic scene that any engine can run, so that our cost per
// frame compares with others': 32 lane-changing cars with capsules, 100
// turning coin triggers, 12 turning trains of 16 solid pieces, 6 barrier
// triggers and a follow camera. Only touches that involve a car are counted.
struct WorkloadScene {
    explicit WorkloadScene(engine::World& world);
    int contacts = 0;
};

} // namespace bench
