#pragma once

#include "engine/core/Component.h"

namespace Tarvik {

// A trigger on the road where launched cars start steering towards their place.
class StartToAimPlace : public engine::Component {
    // Seam: a Car entering the trigger is told to aim here once cars exist.
};

} // namespace Tarvik
