/*
 * Checks how damaged settings values are repaired, starting from the exact bytes of a settings
 * file. A test writes the file, loads it into a store, runs StoredValuesCheck::Repair in most
 * cases, then compares the remaining values, the logged errors and the copy of the original file
 * set aside. Two tables feed two parameterized tests: one holds whole files, the other a single
 * raw value that is placed among good neighbours. The file must be written before the store is
 * constructed, because the store reads it at that moment. Where the log capture is created decides
 * whether errors from loading are counted too.
 */
#include "game/meta/StoredValuesCheck.h"

#include "engine/core/Log.h"
#include "engine/settings/FileSettingsStore.h"
#include "tests/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tarvik_test::TempFolder;

// One damaged value and what must become of it. Both tables share this type, but the meaning of
// the file member depends on the table.
struct StoredCase {
    const char* name;
    // In wrongKindCases this is only the raw JSON of the value, such as 1.5, and the test builds
    // the file around it.
    std::string file;            // the settings file as found
    const char* key;             // the value looked at
    // Being optional, it keeps a value repaired to 0 apart from a key that was removed; both would
    // read as 0 through a getter whose default is 0.
    std::optional<int> expected; // its value after the check; none: dropped, the default applies
    // It also picks the branch of the test: an empty line means that the check must leave
    // everything untouched.
    const char* line;            // the error line about it; empty: nothing to repair
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of StoredCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

// The replacement depends on the key. A negative level or wallet becomes 0 and a car flag moves to
// the nearer of 0 and 1, so 2 becomes 1 and -1 becomes 0. The sound switch goes to 0 even from 7,
// and a quality step of 9 goes to 0, not to 4. Text that holds a number in range is converted,
// "12" to 12, while "-3" is dropped and not clamped.
const StoredCase storedCases[] = {
    {"NegativeLevel", R"({"currentLevelID": -5})", "currentLevelID", 0,
     R"(Stored value "currentLevelID" is -5, expected at least 0; using 0)"},
    {"LowestLevel", R"({"currentLevelID": -2147483648})", "currentLevelID", 0,
     R"(Stored value "currentLevelID" is -2147483648, expected at least 0; using 0)"},
    {"LevelAsText", R"({"currentLevelID": "12"})", "currentLevelID", 12,
     R"(Stored value "currentLevelID" is the text "12", expected a number; using 12)"},
    {"LevelAsWords", R"({"currentLevelID": "twelve"})", "currentLevelID", std::nullopt,
     R"(Stored value "currentLevelID" is the text "twelve", expected at least 0; using the default)"},
    {"NegativeLevelAsText", R"({"currentLevelID": "-3"})", "currentLevelID", std::nullopt,
     R"(Stored value "currentLevelID" is the text "-3", expected at least 0; using the default)"},
    {"SoundSwitchSeven", R"({"sfxEnabled": 7})", "sfxEnabled", 0,
     R"(Stored value "sfxEnabled" is 7, expected 0 or 1; using 0)"},
    {"VibrationSwitchNegative", R"({"vibrationEnabled": -1})", "vibrationEnabled", 0,
     R"(Stored value "vibrationEnabled" is -1, expected 0 or 1; using 0)"},
    {"NegativeWallet", R"({"coinsValue": -40})", "coinsValue", 0,
     R"(Stored value "coinsValue" is -40, expected at least 0; using 0)"},
    {"CarUnlockTwo", R"({"c3": 2})", "c3", 1, R"(Stored value "c3" is 2, expected 0 or 1; using 1)"},
    {"CarUnlockNegative", R"({"c3": -1})", "c3", 0, R"(Stored value "c3" is -1, expected 0 or 1; using 0)"},
    {"CarSwitchFive", R"({"sis4": 5})", "sis4", 1, R"(Stored value "sis4" is 5, expected 0 or 1; using 1)"},
    {"DateAsNumber", R"({"dbr": 20261224})", "dbr", std::nullopt,
     R"(Stored value "dbr" is the number 20261224, expected a text; using the default)"},
    {"QualityStepBelowTheCheapest", R"({"qualityStep": 9})", "qualityStep", 0,
     R"(Stored value "qualityStep" is 9, expected 0 to 4; using 0)"},
    {"QualityStepAsText", R"({"qualityStep": "3"})", "qualityStep", 3,
     R"(Stored value "qualityStep" is the text "3", expected a number; using 3)"},
    {"UnknownQuality", R"({"quality": "ultra"})", "quality", std::nullopt,
     R"(Stored value "quality" is the text "ultra", expected auto, high or low; using the default)"},
    {"QualityAsNumber", R"({"quality": 1})", "quality", std::nullopt,
     R"(Stored value "quality" is the number 1, expected a text; using the default)"},
    {"GoodValuesStay",
     R"({"currentLevelID": 2147483647, "sfxEnabled": 0, "c3": 1, "dbr": "2026/12/24", "quality": "low", "qualityStep": 4})",
     "currentLevelID", INT_MAX, ""},
    {"UnknownKeysStay", R"({"cx": -7, "someday": "x"})", "cx", -7, ""},
};

class StoredValuesCheckTest : public ::testing::TestWithParam<StoredCase> {
protected:
    TempFolder folder;
    // Members are initialized in order of declaration, so folder must stay above this line.
    fs::path file = folder.Path() / "settings.json";
};

TEST_P(StoredValuesCheckTest, RepairsWhatTheGameCannotUseLogsItAndKeepsTheFileAsRead) {
    const StoredCase& c = GetParam();
    TempFolder::WriteBytes(file, c.file);
    engine::FileSettingsStore store(file);
    // Created after the store, so the error counts below cover the repair and not the loading.
    engine::LogCapture capture;

    const int repaired = Tarvik::StoredValuesCheck::Repair(store);

    // Find gives null for a key that is gone, which is how a dropped value shows.
    const engine::SettingsData::Value* value = store.Find(c.key);
    if (c.expected) {
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, engine::SettingsData::Value(*c.expected));
    } else {
        EXPECT_EQ(value, nullptr);
    }
    // The suffix ends in 1 because the folder has no earlier copy at this point.
    const fs::path aside = file.string() + ".corrupt-1";
    // With nothing to repair there must be no trace: no error, no pending change and no copy.
    // GoodValuesStay looks up only the level, but the repair count of 0 speaks for all six of its
    // values.
    if (std::string(c.line).empty()) {
        EXPECT_EQ(repaired, 0);
        EXPECT_EQ(capture.CountErrors(), 0);
        EXPECT_FALSE(store.Changed());
        EXPECT_FALSE(fs::exists(aside));
        return;
    }
    // Each damaged file in the table has exactly one bad value, so the count is exact.
    EXPECT_EQ(repaired, 1);
    EXPECT_TRUE(capture.ContainsError(c.line));
    EXPECT_TRUE(capture.ContainsError("The settings as they were read are kept in " + aside.string()));
    // The copy must match the original byte for byte, since it is the one place where the damaged
    // value survives the next save.
    EXPECT_EQ(TempFolder::ReadBytes(aside), c.file);
    EXPECT_TRUE(store.Changed()) << "the repaired values reach the file at the end of the first frame";
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the table.
INSTANTIATE_TEST_SUITE_P(Values, StoredValuesCheckTest, ::testing::ValuesIn(storedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A value of a kind the file format does not hold (true, null, 1.5, beyond 32 bits) is a bad value of
// its key alone: the level, the wallet and the cars around it are kept.
const StoredCase wrongKindCases[] = {
    {"LevelTrue", "true", "currentLevelID", std::nullopt,
     R"(Stored value "currentLevelID" is a boolean (true), expected at least 0; using the default)"},
    {"LevelNull", "null", "currentLevelID", std::nullopt,
     R"(Stored value "currentLevelID" is null, expected at least 0; using the default)"},
    {"WalletFloat", "1.5", "coinsValue", std::nullopt,
     R"(Stored value "coinsValue" is the number 1.5, expected at least 0; using the default)"},
    // The wallet saturates at 2147483647 in play: one that overflowed is full, not empty.
    {"WalletBeyond32Bits", "2147483648", "coinsValue", INT_MAX,
     R"(Stored value "coinsValue" is the number 2147483648, beyond a 32-bit integer, expected at least 0; using 2147483647)"},
    {"WalletFloatBeyond32Bits", "1e20", "coinsValue", INT_MAX,
     R"(Stored value "coinsValue" is the number 1e+20, expected at least 0; using 2147483647)"},
    {"WalletBeyondAnyNumber", "1e400", "coinsValue", INT_MAX,
     R"(Stored value "coinsValue" is the number 1e400, beyond the range of a number, expected at least 0; using 2147483647)"},
    {"WalletFarBelowAnyNumber", "-1e400", "coinsValue", std::nullopt,
     R"(Stored value "coinsValue" is the number -1e400, beyond the range of a number, expected at least 0; using the default)"},
    {"LevelBeyondAnyNumber", "1" + std::string(400, '0'), "currentLevelID", std::nullopt,
     R"(Stored value "currentLevelID" is the number 1000000000000000000000000000000000000000…, beyond the range of a number, expected at least 0; using the default)"},
    {"CarUnlockBeyondAnyNumber", "1e400", "c7", 1,
     R"(Stored value "c7" is the number 1e400, beyond the range of a number, expected 0 or 1; using 1)"},
    // Bytes that are not UTF-8 spoil the value they are in, not the file.
    {"DateWithBytesNotUtf8", "\"2026/12/\xff\xfe\"", "dbr", std::nullopt,
     R"(Stored value "dbr" is a text with bytes that are not UTF-8, expected a text; using the default)"},
    {"LevelAsOverlongUtf8", "\"\xC0\xB1\"", "currentLevelID", std::nullopt,
     R"(Stored value "currentLevelID" is a text with bytes that are not UTF-8, expected at least 0; using the default)"},
    {"QualityAsASurrogate", "\"\xED\xA0\x80\"", "quality", std::nullopt,
     R"(Stored value "quality" is a text with bytes that are not UTF-8, expected a text; using the default)"},
    {"WalletFarBelow", "-2147483649", "coinsValue", std::nullopt,
     R"(Stored value "coinsValue" is the number -2147483649, beyond a 32-bit integer, expected at least 0; using the default)"},
    {"SwitchTrue", "true", "sfxEnabled", std::nullopt,
     R"(Stored value "sfxEnabled" is a boolean (true), expected 0 or 1; using the default)"},
    // A car's flags take the nearer of 0 and 1: a damaged unlock never loses the car.
    {"CarUnlockTrue", "true", "c7", 1, R"(Stored value "c7" is a boolean (true), expected 0 or 1; using 1)"},
    {"CarUnlockFloat", "1.5", "c7", 1, R"(Stored value "c7" is the number 1.5, expected 0 or 1; using 1)"},
    {"CarUnlockHuge", "18446744073709551615", "c7", 1,
     R"(Stored value "c7" is the number 18446744073709551615, beyond a 32-bit integer, expected 0 or 1; using 1)"},
    {"CarSwitchFalse", "false", "sis7", 0, R"(Stored value "sis7" is a boolean (false), expected 0 or 1; using 0)"},
    {"CarSwitchNull", "null", "sis7", std::nullopt,
     R"(Stored value "sis7" is null, expected 0 or 1; using the default)"},
    {"DateFloat", "20261224.5", "dbr", std::nullopt,
     R"(Stored value "dbr" is the number 20261224.5, expected a text; using the default)"},
    {"UnknownKeyTrue", "true", "someday", std::nullopt,
     R"(Stored value "someday" is a boolean (true), expected an integer or a text; using the default)"},
};

// A class of its own lets the second table run only with the test below while it reuses the folder
// and file. In that table the direction of an overflow matters: a wallet of 1e400 is filled to
// INT_MAX, -1e400 is dropped, and a level that is too large is dropped as well. Car flags turn
// true, 1.5 or a huge number into 1, but null has no nearer value and is dropped.
class StoredWrongKindTest : public StoredValuesCheckTest {};

TEST_P(StoredWrongKindTest, RepairsThatKeyAloneAndKeepsTheRest) {
    const StoredCase& c = GetParam();
    using Value = engine::SettingsData::Value;
    // Good neighbours whose values differ from the defaults, so that losing one of them would be
    // noticed.
    const std::pair<const char*, int> kept[] = {{"currentLevelID", 25}, {"coinsValue", 900}, {"c3", 1}, {"sis3", 1}};
    std::string text = "{";
    // Leaves out the key under test, because a repeated key is logged as an error of its own and
    // would break the count of 0 below. The comma after each pair is right because the tested pair
    // always follows. For coinsValue and 1.5 the result is {"currentLevelID": 25, "c3": 1, "sis3":
    // 1, "coinsValue": 1.5}.
    for (const auto& [key, held] : kept)
        if (std::string(key) != c.key) text += "\"" + std::string(key) + "\": " + std::to_string(held) + ", ";
    text += "\"" + std::string(c.key) + "\": " + c.file + "}";
    TempFolder::WriteBytes(file, text);
    // Created before the store this time, since loading itself must log nothing: a value of the
    // wrong kind is left for the repair to report.
    engine::LogCapture capture;
    engine::FileSettingsStore store(file);
    EXPECT_EQ(capture.CountErrors(), 0) << "the file as a whole is readable";

    EXPECT_EQ(Tarvik::StoredValuesCheck::Repair(store), 1);

    const engine::SettingsData::Value* value = store.Find(c.key);
    if (c.expected) {
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, engine::SettingsData::Value(*c.expected));
    } else {
        EXPECT_EQ(value, nullptr);
    }
    // A lost key is replaced by -1, which none of the neighbours holds, so the comparison fails
    // with the key's name and no null pointer is dereferenced. Wrapping the key in a string
    // compares text and not addresses.
    for (const auto& [key, held] : kept)
        if (std::string(key) != c.key) { EXPECT_EQ(store.Find(key) ? *store.Find(key) : Value(-1), Value(held)) << key; }
    EXPECT_TRUE(capture.ContainsError(c.line));
    const fs::path aside = file.string() + ".corrupt-1";
    EXPECT_TRUE(capture.ContainsError("The settings as they were read are kept in " + aside.string()));
    EXPECT_EQ(TempFolder::ReadBytes(aside), text);
    // The store lists the values it could not hold when loading; the repair has to empty that
    // list.
    EXPECT_TRUE(store.UnusableValues().empty());

    // Saved, the bad value is gone and the next start has nothing to repair.
    ASSERT_TRUE(store.Save());
    // A second store on the same path shows what really reached the disk, independent of the first
    // one's memory.
    engine::FileSettingsStore again(file);
    EXPECT_EQ(Tarvik::StoredValuesCheck::Repair(again), 0);
    // Each level case in this table drops the value, so the level reads as the default 0 there and
    // as the untouched 25 in the others.
    EXPECT_EQ(again.GetInt("currentLevelID"), c.key == std::string("currentLevelID") ? 0 : 25);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredWrongKindTest, ::testing::ValuesIn(wrongKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A byte-order mark in front is dropped; a key given twice is logged and its last value used.
TEST_F(StoredValuesCheckTest, AByteOrderMarkIsDroppedAndARepeatedKeyIsLogged) {
    // The brace also ends the last hex escape; a hex digit in its place would be read as part of
    // it.
    TempFolder::WriteBytes(file, "\xEF\xBB\xBF{\"currentLevelID\": 4, \"coinsValue\": 3, \"currentLevelID\": 9}");
    // Has to exist before the store, because the repeated key is reported while the file is
    // loaded.
    engine::LogCapture capture;
    engine::FileSettingsStore store(file);
    EXPECT_EQ(store.GetInt("currentLevelID"), 9);
    EXPECT_EQ(store.GetInt("coinsValue"), 3);
    // Exactly one error, for the repeated key: the byte-order mark is dropped without a message.
    EXPECT_EQ(capture.CountErrors(), 1);
    EXPECT_TRUE(capture.ContainsError("Settings file " + file.string() +
                                      ": the key \"currentLevelID\" appears more than once; the last one is used"));
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
}

// Near the limit a start reads, the keys the game does not use go, so its own values keep room and
// every later save reads back; further from it they stay (UnknownKeysStay).
TEST_F(StoredValuesCheckTest, KeysTheGameDoesNotUseAreDroppedWhenTheyFillTheFile) {
    // Left without its closing brace so that the loop can append to it; the brace follows after
    // the loop.
    std::string text = R"({"currentLevelID": 11, "coinsValue": 470, "c3": 1, "dbr": "2026/12/24")";
    // Each filler entry takes 108 to 111 bytes, depending on the digits of its number, so reaching
    // 990 * 1024 = 1013760 bytes takes a little over 9100 of them. This is why the repair must
    // report more than 9000 dropped keys.
    for (int i = 0; text.size() < 990 * 1024; ++i) text += ",\"k" + std::to_string(i) + "\":\"" + std::string(100, 'x') + "\"";
    text += "}";
    TempFolder::WriteBytes(file, text);
    engine::FileSettingsStore store(file);
    engine::LogCapture capture;

    EXPECT_GT(Tarvik::StoredValuesCheck::Repair(store), 9000);

    // Only the four keys written at the start are left. Their values are checked one by one, since
    // the right count alone could hide a wrong survivor.
    EXPECT_EQ(store.Entries().size(), 4u);
    EXPECT_EQ(store.GetInt("currentLevelID"), 11);
    EXPECT_EQ(store.GetInt("coinsValue"), 470);
    EXPECT_EQ(store.GetInt("c3"), 1);
    EXPECT_EQ(store.GetString("dbr"), "2026/12/24");
    EXPECT_TRUE(capture.AnyContaining("keys the game does not use, so that every save stays readable"));
    EXPECT_TRUE(capture.ContainsError("The settings as they were read are kept in " + file.string() + ".corrupt-1"));
    // The dropped keys are still in the copy, which must hold the full text.
    EXPECT_EQ(TempFolder::ReadBytes(file.string() + ".corrupt-1"), text);
}

} // namespace
