#pragma once

#include "engine/core/World.h"

#include <vector>

namespace bench {

// 200 moving boxes and 32 moving capsules on kinematic bodies, and 100
// static sphere triggers, spread so that a few dozen pairs touch at a time.
class PhysicsScene {
public:
    explicit PhysicsScene(engine::World& world);
    // Moves every box and capsule along its own lane.
    void Move(double dt);
    int contacts = 0;

private:
    std::vector<engine::Transform*> movers;
    double time = 0.0;
};

} // namespace bench
