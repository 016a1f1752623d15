#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tarvik {

class Platform;

// Sits at a platform's lot, beyond it on the way out: its placement is where leaving
// cars gather, and cars that reach it are handed to the next platform's queue.
class CarOrganizer : public engine::Component {
public:
    engine::Ref<Platform> platform; // the platform it serves: cars go on to the one after it
    engine::Ref<engine::Transform> trans;

    engine::Transform& Trans() {
        if (!trans) trans = &transform();
        return *trans;
    }
    // A leaving car that drives in glides onto the organiser and joins the next platform's queue.
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Tarvik
