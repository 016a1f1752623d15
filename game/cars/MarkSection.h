#pragma once

#include "engine/math/MathTypes.h"

namespace Tarvik {

// One point of a skid-mark strip, with the strip's two edges there.
struct MarkSection {
    engine::Vector3 pos{0.0f};
    engine::Vector3 posl{0.0f};
    engine::Vector3 posr{0.0f};
    float intensity = 0.0f;
    int lastIndex = -1; // mark number of the strip's previous point; -1 on a strip's first point
};

} // namespace Tarvik
