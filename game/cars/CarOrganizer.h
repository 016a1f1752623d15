#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tarvik {

// Sits at a platform's lot, beyond it on the way out: its placement is where leaving
// cars gather, and cars that reach it are handed to the next platform's queue.
class CarOrganizer : public engine::Component {
public:
    int myChunk = 0;
    engine::Ref<engine::Transform> trans;

    engine::Transform& Trans() {
        if (!trans) trans = &transform();
        return *trans;
    }
    // Seam: the hand-over of leaving cars (a Car entering the trigger) lands with the cars.
};

} // namespace Tarvik
