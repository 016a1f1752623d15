#pragma once

#include "engine/core/Component.h"

namespace engine {

// Holds the volumes on its entity and below it together as one body: they
// report touches against other volumes, never against each other, and a
// touch reaches this entity's components too. A volume with no body above it
// is static and never reports against another static volume.
//
// There is no dynamics: every body, kinematic or not, goes where its
// transform says. isKinematic is kept for the game's own reading.
class Rigidbody : public Component {
public:
    bool isKinematic = true;

    // True while the body holds volumes (enabled on an active entity).
    bool holdsVolumes() const { return live; }

    void OnEnable() final;
    void OnDisable() final;

private:
    bool live = false;
};

} // namespace engine
