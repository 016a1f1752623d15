/*
 * Computes advances from the character code and the size alone; style is ignored.
 */
#include "engine/render/HeadlessFont.h"

namespace engine {

namespace {

bool Within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool IsControl(char32_t c) { return c < 0x20 || Within(c, 0x7F, 0x9F); }

bool IsWide(char32_t c) {
    return Within(c, 0x3000, 0x303F)       // CJK symbols and punctuation
           || Within(c, 0x3400, 0x4DBF)    // extension A
           || Within(c, 0x4E00, 0x9FFF)    // unified ideographs
           || Within(c, 0xF900, 0xFAFF)    // compatibility ideographs
           || Within(c, 0xFF01, 0xFF60)    // full-width forms
           || Within(c, 0x20000, 0x3FFFF); // supplementary ideographic planes
}

} // namespace

bool HeadlessFont::GetCharacterAdvance(char32_t c, int size, FontStyle /*style*/, float& advance) const {
    // U+20000 passes as wide while U+1F600 is refused. On refusal advance is left unwritten.
    if (IsControl(c) || (c > 0xFFFF && !IsWide(c))) return false;
    float pixels = static_cast<float>(size);
    // At size 20 a space advances 6, a Latin letter 11 and an ideograph 20. The ideographic space
    // U+3000 is not caught here and counts as wide.
    if (c == U' ')
        advance = 0.3f * pixels;
    else if (IsWide(c))
        advance = pixels;
    else
        advance = 0.55f * pixels;
    return true;
}

} // namespace engine
