#pragma once

namespace engine {

class World;

// An engine module that needs a slot in the frame beside the components
// (the UI's pointer handling runs before Update, for instance). Systems run
// in each slot in the order they were added.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeforeUpdate(World& /*world*/) {}
    virtual void AfterLateUpdate(World& /*world*/) {}
    // Once the frame's destroys and scene unloads are done: nothing of the frame's game logic follows.
    virtual void EndOfFrame(World& /*world*/) {}
};

} // namespace engine
