/*
 * Blends colours and reads them from hex. Lerp and ParseHex only prepare their input, then hand it
 * to LerpUnclamped and FromHex.
 */
#include "engine/render/ColorMath.h"

#include "engine/math/Mathf.h"

#include <charconv>

namespace engine::ColorMath {

Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

Color FromHex(std::uint32_t rgba) {
    auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFFu) / 255.0f; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

std::optional<Color> ParseHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // At most eight hex digits get past this check, and those fit 32 bits, so the parse cannot
    // overflow.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // A stray character stops the parse early.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Six digits carry no alpha, so an opaque byte is appended: FF8000 becomes 0xFF8000FF.
    if (text.size() == 6) value = (value << 8) | 0xFFu;
    return FromHex(value);
}

} // namespace engine::ColorMath
