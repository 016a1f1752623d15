/*
 * Checks colour blending and the two ways of reading a packed colour, from a number and from text.
 * Results are compared channel by channel through one helper with a small tolerance, as fractions
 * such as 128/255 have no exact float form.
 */
#include "engine/render/ColorMath.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine {
namespace {

void ExpectColorNear(const Color& actual, const Color& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "channel " << i;
}

TEST(ColorMathTest, LerpBlendsEveryChannelIncludingAlphaAndClamps) {
    Color down(0.0f, 0.0f, 0.0f, 1.0f), up(1.0f, 1.0f, 1.0f, 1.0f);
    ExpectColorNear(ColorMath::Lerp(down, up, 0.58f), {0.58f, 0.58f, 0.58f, 1.0f});
    Color clear(1.0f, 1.0f, 1.0f, 0.0f);
    ExpectColorNear(ColorMath::Lerp(up, clear, 0.25f), {1.0f, 1.0f, 1.0f, 0.75f});
    // A factor of 1.5 is treated as 1 and -1 as 0. The unclamped version extrapolates instead, to
    // 1.5 per channel, while alpha stays 1 because both ends have alpha 1.
    ExpectColorNear(ColorMath::Lerp(down, up, 1.5f), up);
    ExpectColorNear(ColorMath::Lerp(down, up, -1.0f), down);
    ExpectColorNear(ColorMath::LerpUnclamped(down, up, 1.5f), {1.5f, 1.5f, 1.5f, 1.0f});
}

TEST(ColorMathTest, FromHexReadsBytesInRgbaOrder) {
    // The highest byte is red and the lowest alpha: 0x80 is 128, so alpha is about 0.502.
    ExpectColorNear(ColorMath::FromHex(0xFF000080u), {1.0f, 0.0f, 0.0f, 128.0f / 255.0f});
    ExpectColorNear(ColorMath::FromHex(0x00FF00FFu), {0.0f, 1.0f, 0.0f, 1.0f});
    ExpectColorNear(ColorMath::FromHex(0x336699CCu), {0.2f, 0.4f, 0.6f, 0.8f});
}

struct ParseCase {
    const char* name;
    const char* text;
    std::optional<Color> expected;
};

TEST(ColorMathTest, ParseHexAcceptsSixOrEightDigitsOnly) {
    // "#-12345" has six characters after the hash, so a length check alone lets it through, and
    // common number parsers accept the sign. Each character has to be checked as a hex digit.
    const ParseCase cases[] = {
        {"six digits get opaque alpha", "#336699", Color(0.2f, 0.4f, 0.6f, 1.0f)},
        {"eight digits", "#33669900", Color(0.2f, 0.4f, 0.6f, 0.0f)},
        {"no hash, lower case", "ff8000", Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)},
        {"too short", "#FFF", std::nullopt},
        {"seven digits", "#1234567", std::nullopt},
        {"not hex", "#GG0000", std::nullopt},
        {"sign inside", "#-12345", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = ColorMath::ParseHex(c.text);
        // Must stay an ASSERT: if parsing succeeded where nothing was expected, the next line
        // would dereference an empty optional.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) ExpectColorNear(*parsed, *c.expected);
    }
}

} // namespace
} // namespace engine
