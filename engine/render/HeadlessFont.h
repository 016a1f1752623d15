#pragma once

#include "engine/render/Font.h"

namespace engine {

// Deterministic metrics for runs without a real font: CJK ideographs, CJK punctuation and full-width
// forms advance size, the space 0.3 * size, every other character 0.55 * size. Control characters
// and characters past the basic plane other than CJK ideographs (emoji, say) have no glyph, as in
// the phone's CJK font.
class HeadlessFont : public Font {
public:
    bool GetCharacterAdvance(char32_t c, int size, FontStyle style, float& advance) const override;
};

} // namespace engine
