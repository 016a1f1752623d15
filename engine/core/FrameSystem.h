#pragma once

namespace engine {

class World;

// An engine module that needs a slot in the frame beside the components
// (the UI's pointer handling runs before Update, for instance).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeforeUpdate(World& /*world*/) {}
    virtual void AfterLateUpdate(World& /*world*/) {}
};

} // namespace engine
