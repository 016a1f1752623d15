/*
 * Measures a text's unwrapped width from its string, size and style alone.
 */
#include "engine/ui/Text.h"

namespace engine {

float Text::preferredWidth() const { return activeFont().MeasureWidth(text, fontSize, fontStyle); }

} // namespace engine
