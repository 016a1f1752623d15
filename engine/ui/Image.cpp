/*
 * Limits the fill, testing for NaN first because a clamp made of comparisons can let it through.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float value) { fill = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

} // namespace engine
