#include "engine/settings/SettingsJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

using engine::SettingsJson;

// A damage inside one value (bytes that are not UTF-8, a number no double holds) spoils that value
// alone: it comes back unusable under its key, and every other key is read.
struct DamagedValue {
    const char* name;
    std::string text;
    const char* key;                  // the key read as unusable
    const char* what;                 // how it is described
    std::optional<double> number;     // its numeric value, where it has one
};

void PrintTo(const DamagedValue& c, std::ostream* out) { *out << c.name; }

const double infinity = INFINITY;

const DamagedValue damagedValues[] = {
    {"BytesNotUtf8", "{\"dbr\": \"\xff\xfe\"}", "dbr", "a text with bytes that are not UTF-8", std::nullopt},
    {"AStrayContinuationByte", "{\"dbr\": \"2026\x80\"}", "dbr", "a text with bytes that are not UTF-8", std::nullopt},
    {"ASequenceCutShort", "{\"dbr\": \"\xe5\x85\"}", "dbr", "a text with bytes that are not UTF-8", std::nullopt},
    {"AnOverlongSlash", "{\"dbr\": \"\xc0\xaf\"}", "dbr", "a text with bytes that are not UTF-8", std::nullopt},
    {"ASurrogate", "{\"dbr\": \"\xed\xa0\x80\"}", "dbr", "a text with bytes that are not UTF-8", std::nullopt},
    {"BeyondU10FFFF", "{\"dbr\": \"\xf4\x90\x80\x80\"}", "dbr", "a text with bytes that are not UTF-8", std::nullopt},
    {"InTheKey", "{\"d\xffr\": \"x\"}", "d\xEF\xBF\xBDr", "a text with bytes that are not UTF-8", std::nullopt},
    {"BeyondAnyDouble", "{\"coinsValue\": 1e400}", "coinsValue", "the number 1e400, beyond the range of a number",
     infinity},
    {"FarBelowAnyDouble", "{\"coinsValue\": -1.5E+400}", "coinsValue",
     "the number -1.5E+400, beyond the range of a number", -infinity},
    {"FourHundredDigits", "{\"coinsValue\": " + std::string(400, '9') + "}", "coinsValue",
     "the number 9999999999999999999999999999999999999999…, beyond the range of a number", infinity},
    // The last of a repeated key is the one used, damaged or not.
    {"RepeatedDamagedLast", "{\"coinsValue\": 5, \"coinsValue\": 1e400}", "coinsValue",
     "the number 1e400, beyond the range of a number", infinity},
};

class SettingsJsonDamageTest : public ::testing::TestWithParam<DamagedValue> {};

TEST_P(SettingsJsonDamageTest, SpoilsThatKeyAlone) {
    const DamagedValue& c = GetParam();
    // Good keys on both sides: the damage must not shift what is read after it.
    std::string text = c.text;
    text.insert(1, "\"currentLevelID\": 11, \"label\": \"关卡\", ");
    text.insert(text.size() - 1, ", \"c3\": 1, \"name\": \"ok\"");
    const SettingsJson::ReadResult read = SettingsJson::Read(text);

    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.data.UnusableValues().size(), 1u);
    const engine::SettingsData::Unusable& bad = read.data.UnusableValues()[0];
    EXPECT_EQ(bad.key, c.key);
    EXPECT_EQ(bad.what, c.what);
    EXPECT_EQ(bad.number, c.number);
    EXPECT_FALSE(read.data.Has(c.key));
    ASSERT_NE(read.data.FindInt("currentLevelID"), nullptr);
    EXPECT_EQ(*read.data.FindInt("currentLevelID"), 11);
    EXPECT_EQ(*read.data.FindString("label"), "关卡");
    EXPECT_EQ(*read.data.FindInt("c3"), 1);
    EXPECT_EQ(*read.data.FindString("name"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsJsonDamageTest, ::testing::ValuesIn(damagedValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsJson, BothDamagesInOneFileSpoilTheirKeysOnly) {
    const SettingsJson::ReadResult read =
        SettingsJson::Read("{\"currentLevelID\": 11, \"dbr\": \"\xff\", \"coinsValue\": 1e400, \"c3\": 1}");
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.data.UnusableValues().size(), 2u);
    EXPECT_EQ(read.data.Entries().size(), 2u);
    EXPECT_EQ(*read.data.FindInt("currentLevelID"), 11);
    EXPECT_EQ(*read.data.FindInt("c3"), 1);
}

// Good text is left as it is: multi-byte characters, escapes and numbers that fit a double.
TEST(SettingsJson, WellFormedTextAndNumbersInRangeAreReadAsTheyAre) {
    const SettingsJson::ReadResult read = SettingsJson::Read(
        "{\"label\": \"关卡 \xF0\x9F\x9A\x97 \\\" \\u00e9\", \"small\": 1e-400, \"big\": 1.5e308, \"c\": 2147483647}");
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(*read.data.FindString("label"), "关卡 \xF0\x9F\x9A\x97 \" \xC3\xA9");
    EXPECT_EQ(*read.data.FindInt("c"), 2147483647);
    ASSERT_EQ(read.data.UnusableValues().size(), 2u) << "floating-point numbers are another kind, not damage";
    EXPECT_EQ(read.data.UnusableValues()[0].what, "the number 1.5e+308");
}

// Written compact: a save takes about the room of what it holds, never half as much again.
TEST(SettingsJson, WritesOneCompactLine) {
    engine::SettingsData data;
    data.Set("currentLevelID", 3);
    data.Set("dbr", std::string("2026/12/24"));
    EXPECT_EQ(SettingsJson::Write(data), "{\"currentLevelID\":3,\"dbr\":\"2026/12/24\"}\n");
}

} // namespace
