#pragma once

#include "engine/math/MathTypes.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Colour helpers: Color is linear RGBA in 0..1 (a glm::vec4, see MathTypes.h).
namespace engine::ColorMath {

inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};

// Component-wise blend, alpha included; t clamped to 0..1.
Color Lerp(const Color& a, const Color& b, float t);
Color LerpUnclamped(const Color& a, const Color& b, float t);

// 0xRRGGBBAA, each byte mapped to 0..1.
Color FromHex(std::uint32_t rgba);
// "#RRGGBB", "#RRGGBBAA" (the '#' optional, either case); nothing for anything else.
std::optional<Color> ParseHex(std::string_view text);

} // namespace engine::ColorMath
