/*
 * Checks two UI components in a bare world: the fill fraction an Image keeps after a set, and the
 * width a Text computes from its glyphs.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

struct FillCase {
    const char* name;
    float set;
    float read;
};

// Comparisons with NaN are false, so a clamp made of plain comparisons could let it through; here
// it must read as 0.
TEST(ImageTest, FillAmountIsClampedToZeroToOne) {
    const FillCase cases[] = {
        {"inside", 0.25f, 0.25f},
        {"below", -0.5f, 0.0f},
        {"above", 1.7f, 1.0f},
        {"ends", 1.0f, 1.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"infinite", std::numeric_limits<float>::infinity(), 1.0f},
    };
    World world;
    auto& image = world.CreateEntity("bar").AddComponent<Image>();
    EXPECT_EQ(image.fillAmount(), 1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.read);
    }
}

struct WidthCase {
    const char* name;
    const char* text;
    float width; // at font size 40: ideographs 40, other glyphs 22, space 12
};

// "Level 1" is six glyphs of 22 and a space of 12, 144 in all. Lines are not added up: 80 and 110
// give 110.
TEST(TextTest, PreferredWidthSumsGlyphAdvances) {
    const WidthCase cases[] = {
        {"level caption", "关卡 1", 40 + 40 + 12 + 22},
        {"ascii", "Level 1", 6 * 22 + 12},
        {"widest of two lines", "关卡\nLevel", 5 * 22},
        {"empty", "", 0},
    };
    World world;
    auto& text = world.CreateEntity("caption").AddComponent<Text>();
    text.fontSize = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text.text = c.text;
        EXPECT_FLOAT_EQ(text.preferredWidth(), c.width);
    }
}

} // namespace
} // namespace engine
