#include "engine/settings/FileSettingsStore.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "tests/settings/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tarvik_test::TempFolder;

struct BadFile {
    const char* name;
    std::string bytes;
    const char* reason; // a fragment the logged reason must hold
};

// Found by argument-dependent lookup, so a failing case prints its name and not up to a megabyte
// of bytes.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

const BadFile badFiles[] = {
    {"Empty", "", "empty"},
    {"Truncated", "{\"a\": 1", "not valid JSON"},
    {"GarbageBytes", std::string("\x00\xff\xfe\x01 garbage \x7f", 13), "not valid JSON"},
    {"InvalidUtf8OutsideAString", "{\"dbr\": 1\xff}", "not valid JSON"},
    {"TopLevelArray", "[1, 2, 3]", "found an array"},
    {"TopLevelString", "\"settings\"", "found a string"},
    // Only a nested value makes the file not ours; a value of another kind is a bad value of its key.
    // A good key first: a bad file must not load half-way.
    {"ArrayValue", "{\"coinsValue\": 10, \"c\": [1]}", "\"c\" is an array"},
    {"NestedObject", "{\"a\": {\"b\": 1}}", "\"a\" is an object"},
    // The parser stops at a NUL: what follows must not be dropped silently at the next save.
    {"NulAndBytesAfterTheObject", std::string("{\"currentLevelID\": 9}\0garbage", 29), "NUL byte at offset 21"},
    {"TextAfterTheObject", "{\"currentLevelID\": 9} {\"currentLevelID\": 10}", "not valid JSON"},
    {"OverTheSizeLimit", "{\"dbr\": \"" + std::string(1024 * 1024, 'x') + "\"}", "larger than the limit of 1048576 bytes"},
    {"NestedTooDeep", "{\"a\": " + std::string(40, '[') + std::string(40, ']') + "}", "nested deeper than 32 levels"},
};

class FileSettingsStoreBadFileTest : public ::testing::TestWithParam<BadFile> {
protected:
    TempFolder folder;
    // Built from folder, so it must stay declared after it.
    fs::path file = folder.Path() / "settings.json";

    fs::path Aside(int number) const { return file.string() + ".corrupt-" + std::to_string(number); }

    // Loads the bad bytes and checks the one error line, the set-aside copy and the empty store.
    void LoadBadFileExpectingAside(int number) {
        const BadFile& bad = GetParam();
        TempFolder::WriteBytes(file, bad.bytes);
        engine::LogCapture capture;
        engine::FileSettingsStore store(file);

        ASSERT_EQ(capture.CountErrors(), 1);
        std::string line;
        for (const auto& logged : capture.Lines())
            if (logged.level == engine::LogLevel::error) line = logged.text;
        std::string start = "Settings file " + file.string() + " is unreadable (";
        std::string end = "); moved it to " + Aside(number).string() + " and started from defaults";
        EXPECT_EQ(line.rfind(start, 0), 0u) << line;
        EXPECT_TRUE(line.ends_with(end)) << line;
        EXPECT_NE(line.find(bad.reason), std::string::npos) << line;
        // A copy larger than any file the game reads keeps only its beginning.
        EXPECT_EQ(TempFolder::ReadBytes(Aside(number)), bad.bytes.substr(0, engine::BoundedJson::maxBytes));

        // Saving now writes a fresh file holding nothing that came from the bad one.
        ASSERT_TRUE(store.Save());
        nlohmann::json saved = nlohmann::json::parse(TempFolder::ReadBytes(file), nullptr, false);
        EXPECT_EQ(saved, nlohmann::json::object());
    }
};

TEST_P(FileSettingsStoreBadFileTest, IsMovedAsideLoggedOnceAndTheStoreStartsEmpty) {
    LoadBadFileExpectingAside(1);
}

TEST_P(FileSettingsStoreBadFileTest, ASecondBadFileNeverReplacesTheFirstCopy) {
    ASSERT_NO_FATAL_FAILURE(LoadBadFileExpectingAside(1));
    ASSERT_NO_FATAL_FAILURE(LoadBadFileExpectingAside(2));
    EXPECT_EQ(TempFolder::ReadBytes(Aside(1)), GetParam().bytes.substr(0, engine::BoundedJson::maxBytes));
}

// The names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, FileSettingsStoreBadFileTest, ::testing::ValuesIn(badFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
