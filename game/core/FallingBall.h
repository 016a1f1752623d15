#pragma once

#include "engine/core/Component.h"

namespace Tarvik {

// What the state controller's ball registry needs of a ball. This game creates no
// balls, so the registry stays empty; the type keeps the registry's rules honest
// for whoever adds them.
class FallingBall : public engine::Component {
public:
    bool bigger = false;

    // In play: its body is not kinematic and its entity is active.
    bool IsInPlay() const;
    virtual void Bigger(bool value) { bigger = value; }
};

} // namespace Tarvik
