/*
 * Checks the text path from bytes to width: UTF-8 is decoded into code points, a font gives each
 * one an advance, and the widest line's sum becomes a label's width in world units. Decoding and
 * font metrics are tested alone through tables of cases, then together through MeasureWidth and
 * TextMesh. The last test follows the choice of font: the label's own, else the one installed in
 * the world, else the headless one.
 */
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/HeadlessFont.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8Test, DecodesWellFormedTextAndReplacesEachBadPieceOnce) {
    // A sequence that starts well and is cut short counts as one bad piece, so E5 85 gives one
    // U+FFFD. A byte that cannot continue the sequence is replaced by itself: A0 may not follow
    // ED, so ED A0 80 gives three. Some literals are split because a hex escape would otherwise
    // take in a following letter such as b.
    const DecodeCase cases[] = {
        {"ascii", "Lv 1", U"Lv 1"},
        {"two, three and four bytes", "\xC3\xA9\xE5\x85\xB3\xF0\x9F\x9A\x97", U"\u00E9\u5173\U0001F697"},
        {"empty", "", U""},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated at the end", "\xE5\x85", U"\uFFFD"},
        {"truncated before ascii",
         "\xE5\x85"
         "A",
         U"\uFFFDA"},
        {"truncated before a lead byte", "\xE5\xC3\xA9", U"\uFFFD\u00E9"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"never a lead byte",
         "\xFF"
         "x",
         U"\uFFFDx"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    };
    // Carries each result into the next case, so Decode must clear it first: the empty case would
    // otherwise keep the text decoded just before.
    std::u32string reused;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.expected);
        Utf8::Decode(c.bytes, reused);
        EXPECT_EQ(reused, c.expected);
    }
}

struct AdvanceCase {
    const char* name;
    char32_t c;
    bool hasGlyph;
    float advance; // at size 20
};

TEST(HeadlessFontTest, MetricsByKindOfCharacter) {
    const AdvanceCase cases[] = {
        {"latin letter", U'A', true, 11.0f},
        {"digit", U'1', true, 11.0f},
        {"space", U' ', true, 6.0f},
        {"ideograph", U'\u5173', true, 20.0f},
        {"ideographic full stop", U'\u3002', true, 20.0f},
        {"full-width digit", U'\uFF11', true, 20.0f},
        {"extension B ideograph", U'\U00020000', true, 20.0f},
        {"accented latin", U'\u00E9', true, 11.0f},
        {"line feed", U'\n', false, 0.0f},
        {"delete", U'\x7F', false, 0.0f},
        {"emoji", U'\U0001F697', false, 0.0f},
    };
    HeadlessFont font;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -1, so a glyph whose advance was not written fails the comparison.
        float advance = -1.0f;
        EXPECT_EQ(font.GetCharacterAdvance(c.c, 20, FontStyle::normal, advance), c.hasGlyph);
        if (c.hasGlyph) {
            EXPECT_FLOAT_EQ(advance, c.advance);
        }
    }
}

TEST(FontTest, MeasureWidthTakesTheWidestLineAndSkipsMissingGlyphs) {
    HeadlessFont font;
    // "关卡 1": two ideographs, a space and a digit.
    EXPECT_FLOAT_EQ(font.MeasureWidth("关卡 1", 10), 10.0f + 10.0f + 3.0f + 5.5f);
    // Advances scale with size: 11 at size 20 is 5.5 at size 10, and the space's 6 is 3.
    EXPECT_FLOAT_EQ(font.MeasureWidth("Lv 12", 10), 5.5f * 4 + 3.0f);
    // The lines measure 11, 30 and 5.5; the middle one wins.
    EXPECT_FLOAT_EQ(font.MeasureWidth("ab\n关卡关\nc", 10), 30.0f);
    EXPECT_FLOAT_EQ(font.MeasureWidth("\U0001F697\U0001F697", 10), 0.0f);
    EXPECT_FLOAT_EQ(font.MeasureWidth("a\xFF", 10), 11.0f); // U+FFFD has a glyph
}

TEST(TextMeshTest, WidthInWorldUnitsIsAdvancesTimesCharacterSizeTimesATenth) {
    World world;
    auto& label = world.CreateEntity("label").AddComponent<TextMesh>();
    label.text = "Ana";
    label.fontSize = 40;
    label.characterSize = 0.5f;
    // At size 40 a letter advances 22, and 0.5 times a tenth is 0.05, so three letters give 3.3
    // units.
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 3 * 22.0f * 0.05f);
    label.text = "\U0001F697";
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 0.0f);
}

// A font that knows one glyph, to see which font a text asks.
class OneGlyphFont : public Font {
public:
    bool GetCharacterAdvance(char32_t c, int size, FontStyle, float& advance) const override {
        if (c != U'x') return false;
        advance = static_cast<float>(size) * 2.0f;
        return true;
    }
};

TEST(FontTest, DefaultIsTheWorldsInstalledFontElseTheHeadlessOne) {
    World world;
    auto& label = world.CreateEntity("label").AddComponent<TextMesh>();
    label.text = "xa";
    label.fontSize = 10;
    label.characterSize = 10.0f;
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 11.0f); // characterSize 10: one font pixel is one unit

    OneGlyphFont installed;
    world.services().Set<Font>(&installed);
    EXPECT_EQ(&Font::Default(), &installed);
    // The x gives 20 and the a, which this font lacks, adds nothing. The headless font would give
    // 11.
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 20.0f);

    OneGlyphFont own;
    // Both fonts measure alike, so the installed one is taken out first: 20 can now come from the
    // label's own font alone.
    world.services().Set<Font>(nullptr);
    label.font = &own;
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 20.0f);
}

} // namespace
} // namespace engine
