/*
 * Checks the settings store against real files in a temporary folder. A store reads its file while
 * it is being constructed, so whatever a test plants must be there first; changes stay in memory
 * until Save, or SaveIfChanged for the frame's saves, carries them to disk. Results are read back
 * through a fresh store or as raw bytes, because the store that saved would answer from its own
 * values. The log capture shared by the fixture counts error lines, which pins down both that a
 * failure is reported and that a run of failures is not repeated.
 */
#include "engine/settings/FileSettingsStore.h"

#include "engine/core/Log.h"
#include "tests/settings/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/settings/SetAsideCopies.h"

#include <climits>
#include <functional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tarvik_test::TempFolder;

class FileSettingsStoreTest : public ::testing::Test {
protected:
    // The order matters: the path below is built from this folder, and members are initialised
    // from top to bottom. The folder also outlives the capture and the stores local to a test.
    TempFolder folder;
    fs::path file = folder.Path() / "settings.json";
    engine::LogCapture capture;
};

TEST_F(FileSettingsStoreTest, ANewStoreReadsBackWhatAnEarlierOneSaved) {
    {
        // The inner block ends this store before the second one reads, so nothing but the file can
        // carry the values over.
        engine::FileSettingsStore first(file);
        first.SetInt("currentLevelID", 5);
        first.SetInt("min", INT_MIN);
        first.SetInt("max", INT_MAX);
        first.SetString("dbr", "2026/12/23");
        first.SetString("label", "关卡 ");
        first.SetString("车辆", "\"quoted\"\\ and\nnew line");
        first.SetString("empty", "");
        ASSERT_TRUE(first.Save());
    }
    engine::FileSettingsStore second(file);
    EXPECT_EQ(second.GetInt("currentLevelID"), 5);
    EXPECT_EQ(second.GetInt("min"), INT_MIN);
    EXPECT_EQ(second.GetInt("max"), INT_MAX);
    EXPECT_EQ(second.GetString("dbr"), "2026/12/23");
    EXPECT_EQ(second.GetString("label"), "关卡 ");
    EXPECT_EQ(second.GetString("车辆"), "\"quoted\"\\ and\nnew line");
    EXPECT_TRUE(second.HasKey("empty"));
    EXPECT_EQ(second.GetString("empty", "default"), "");
    // A getter asked for the wrong kind returns the caller's default instead of converting, which
    // is how these two lines tell an int from a string.
    EXPECT_EQ(second.GetString("currentLevelID", "none"), "none") << "ints must come back as ints";
    EXPECT_EQ(second.GetInt("dbr", -1), -1) << "strings must come back as strings";
    EXPECT_EQ(capture.CountErrors(), 0);
}

TEST_F(FileSettingsStoreTest, TheFileIsOneFlatObjectOfJsonIntegersAndStrings) {
    engine::FileSettingsStore store(file);
    store.SetInt("currentLevelID", 5);
    store.SetString("dbr", "2026/12/23");
    ASSERT_TRUE(store.Save());

    // With exceptions turned off, a parse failure gives a discarded value, which is not an object,
    // so the next assertion catches it.
    nlohmann::json saved = nlohmann::json::parse(TempFolder::ReadBytes(file), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved["currentLevelID"].is_number_integer());
    EXPECT_EQ(saved["currentLevelID"], 5);
    EXPECT_TRUE(saved["dbr"].is_string());
    EXPECT_EQ(saved["dbr"], "2026/12/23");
}

TEST_F(FileSettingsStoreTest, SavingReplacesTheWholeFileAndLeavesNoTempFile) {
    fs::path temp = file;
    temp += ".tmp";
    // A temp file left by a save that was cut short must not leak into the next one.
    TempFolder::WriteBytes(temp, "{\"stale\": 1, \"padding\": \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"}");
    engine::FileSettingsStore store(file);
    store.SetInt("a", 1);
    store.SetString("b", "long enough to leave old bytes behind if the file were not truncated");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(temp));

    // The second save drops one key and turns the other from an int into a string: a key has one
    // value, so the old int must not survive beside the new text.
    store.DeleteKey("b");
    store.SetString("a", "now a string");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(temp));

    engine::FileSettingsStore reread(file);
    EXPECT_FALSE(reread.HasKey("b"));
    EXPECT_FALSE(reread.HasKey("stale"));
    EXPECT_EQ(reread.GetString("a"), "now a string");
    EXPECT_EQ(capture.CountErrors(), 0);
}

// A link planted where a save writes its temp file must not carry the save into another file.
TEST_F(FileSettingsStoreTest, ALinkPlantedAtTheTempNameLeavesItsTargetUntouched) {
    const fs::path victim = folder.Path() / "victim.txt";
    TempFolder::WriteBytes(victim, "precious");
    fs::create_symlink(victim, file.string() + ".tmp");
    // With .tmp and .tmp-0 to .tmp-2 all taken by links, a save that merely moved on to the next
    // numbered name would still meet one.
    for (int i = 0; i < 3; ++i) fs::create_symlink(victim, file.string() + ".tmp-" + std::to_string(i));
    engine::FileSettingsStore store(file);
    store.SetInt("currentLevelID", 3);
    ASSERT_TRUE(store.Save());
    store.SetInt("currentLevelID", 4);
    ASSERT_TRUE(store.Save());

    EXPECT_EQ(TempFolder::ReadBytes(victim), "precious");
    // symlink_status looks at the name itself; status would follow a link and report the victim's
    // type.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(engine::FileSettingsStore(file).GetInt("currentLevelID"), 4);
    // Only the save and the victim may remain, so the four planted links count as left behind too.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_TRUE(entry.path() == file || entry.path() == victim) << "left behind: " << entry.path();
}

// A FIFO (or a device) in place of the save would block the start for good; it is refused at once
// and moved aside like any unreadable file.
TEST_F(FileSettingsStoreTest, AFifoAsTheSaveIsRefusedAtOnceAndMovedAside) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    engine::FileSettingsStore store(file);
    EXPECT_FALSE(store.HasKey("currentLevelID"));
    EXPECT_TRUE(capture.ContainsError("Settings file " + file.string() +
                                      " is unreadable (not a regular file (a FIFO)); moved it to " + file.string() +
                                      ".corrupt-1 and started from defaults"));
    // Asking for the type does not open the FIFO; reading it to check would block the test.
    EXPECT_EQ(fs::status(file.string() + ".corrupt-1").type(), fs::file_type::fifo);
    store.SetInt("currentLevelID", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(FileSettingsStoreTest, AMissingFileIsAnEmptyStoreAndSaveCreatesItsFolders) {
    fs::path nested = folder.Path() / "a" / "b" / "settings.json";
    // Neither a nor b exists yet. That counts as a first start, not as an error, and the folders
    // are made by the save.
    engine::FileSettingsStore store(nested);
    EXPECT_EQ(store.Path(), nested);
    EXPECT_FALSE(store.HasKey("currentLevelID"));
    EXPECT_EQ(capture.CountErrors(), 0);
    EXPECT_FALSE(fs::exists(nested)) << "loading alone must not create the file";

    store.SetInt("currentLevelID", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(engine::FileSettingsStore(nested).GetInt("currentLevelID"), 2);
}

TEST_F(FileSettingsStoreTest, AcceptsTheEdgesOfItsFormat) {
    TempFolder::WriteBytes(file, "\n { \"min\" : -2147483648, \"max\":2147483647,\n"
                                 "   \"text\": \"\\u5173\\u5361\", \"empty\": \"\" }\n");
    engine::FileSettingsStore store(file);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetString("text"), "关卡");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(capture.CountErrors(), 0);
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".corrupt-1")));
}

TEST_F(FileSettingsStoreTest, AStringThatIsNotUtf8IsSavedWithoutThrowing) {
    engine::FileSettingsStore store(file);
    // The byte 0xFF occurs nowhere in UTF-8, and nlohmann's dump throws on such text by default.
    // The replacement takes three bytes, EF BF BD, and the other key is saved along with it.
    store.SetString("name", "ok\xff");
    store.SetInt("coinsValue", 3);
    ASSERT_TRUE(store.Save());

    engine::FileSettingsStore reread(file);
    EXPECT_EQ(reread.GetString("name"), "ok\xEF\xBF\xBD") << "the bad byte becomes U+FFFD";
    EXPECT_EQ(reread.GetInt("coinsValue"), 3);
    EXPECT_EQ(capture.CountErrors(), 0);
}

TEST_F(FileSettingsStoreTest, SaveIntoAFolderThatCannotBeMadeFailsWithAnErrorAndKeepsTheValues) {
    // A regular file where a folder is needed stops the save for root as well, so the test does
    // not depend on who runs it.
    fs::path blocker = folder.Path() / "blocker";
    TempFolder::WriteBytes(blocker, "a regular file");
    fs::path inside = blocker / "settings.json";

    engine::FileSettingsStore store(inside);
    store.SetInt("coinsValue", 40);
    EXPECT_FALSE(store.Save());

    // The single error is the save's: building a store on a path that cannot exist logs none.
    ASSERT_EQ(capture.CountErrors(), 1);
    EXPECT_TRUE(capture.AnyContaining("Could not save settings file " + inside.string() + " ("));
    EXPECT_EQ(store.GetInt("coinsValue"), 40);
    EXPECT_EQ(TempFolder::ReadBytes(blocker), "a regular file");
}

TEST_F(FileSettingsStoreTest, FailedSavesInARowLogOneLineAndASuccessSaysSo) {
    fs::path blocker = folder.Path() / "blocker";
    TempFolder::WriteBytes(blocker, "a regular file");
    engine::FileSettingsStore store(blocker / "settings.json");
    for (int level = 1; level <= 3; ++level) {
        store.SetInt("currentLevelID", level);
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.LastSaveSucceeded());
    }
    EXPECT_EQ(capture.CountErrors(), 1);

    // With the blocker gone, its name is free for the folder the save has to make.
    fs::remove(blocker);
    // No value is set between the last failure and this call, so the level 3 that failed to reach
    // the disk must still be waiting in the store.
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.LastSaveSucceeded());
    EXPECT_TRUE(capture.AnyContaining("saved again after 3 failed saves"));
    EXPECT_EQ(engine::FileSettingsStore(blocker / "settings.json").GetInt("currentLevelID"), 3);
}

// The frame's saves fail on the writer's thread; the game's thread logs the first of them, and the
// save at exit still fails (the exit status comes from it) without another line.
TEST_F(FileSettingsStoreTest, FrameSavesOnAFailingDiskAreReportedOnceAndTheSaveAtExitFails) {
    fs::path blocker = folder.Path() / "blocker";
    TempFolder::WriteBytes(blocker, "a regular file");
    engine::FileSettingsStore store(blocker / "settings.json");
    for (int frame = 1; frame <= 30; ++frame) {
        store.SetInt("coinsValue", frame);
        // The second argument is the time in seconds, so thirty frames cover half a second. The
        // call gives no result here; a failure shows only in the log and in the later Save.
        store.SaveIfChanged(frame / 60.0);
    }
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.LastSaveSucceeded());
    // One line is expected however the frames and the writer's thread happen to interleave.
    EXPECT_EQ(capture.CountErrors(), 1);
}

TEST_F(FileSettingsStoreTest, TheFramesSavesReachTheFileAndSaveWaitsForTheNewest) {
    engine::FileSettingsStore store(file);
    for (int frame = 1; frame <= 200; ++frame) {
        store.SetInt("coinsValue", frame);
        store.SaveIfChanged(frame / 60.0);
    }
    // Once Save returns, the file must hold 200; an older frame's write may not land after it.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(engine::FileSettingsStore(file).GetInt("coinsValue"), 200);
    EXPECT_EQ(capture.CountErrors(), 0);
}

TEST_F(FileSettingsStoreTest, ACopyAsideHoldsTheFileAsReadAndIsOnlyMadeBeforeTheFirstSave) {
    const std::string original = "{\"currentLevelID\": -4, \"sfxEnabled\": 7}";
    TempFolder::WriteBytes(file, original);
    engine::FileSettingsStore store(file);
    // Changed before the copy is made, so the copy can be told apart from the store's current
    // values: it must still say -4.
    store.SetInt("currentLevelID", 0);

    const std::string aside = store.KeepCopyAside();
    EXPECT_EQ(aside, file.string() + ".corrupt-1");
    EXPECT_EQ(TempFolder::ReadBytes(aside), original);
    EXPECT_EQ(TempFolder::ReadBytes(file), original) << "the file itself is replaced by the next save only";
    EXPECT_EQ(store.KeepCopyAside(), "") << "one copy per file read";
}

TEST_F(FileSettingsStoreTest, AFolderWhereTheFileShouldBeIsMovedAsideLikeABadFile) {
    // A folder can be renamed like a file, so it goes aside whole instead of being deleted.
    fs::create_directory(file);
    engine::FileSettingsStore store(file);
    fs::path aside = file.string() + ".corrupt-1";
    EXPECT_EQ(capture.CountErrors(), 1);
    EXPECT_TRUE(capture.AnyContaining("moved it to " + aside.string()));
    EXPECT_TRUE(fs::is_directory(aside));

    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(engine::FileSettingsStore(file).GetInt("a"), 1);
}

TEST_F(FileSettingsStoreTest, ABadFileThatCannotBeMovedAsideIsNeverSavedOver) {
    // Its ".corrupt-1" name is longer than a file name may be, so the move fails even for root.
    fs::path longName = folder.Path() / (std::string(245, 'x') + ".json");
    const std::string bad = "{\"coinsValue\": ";
    TempFolder::WriteBytes(longName, bad);

    // The name has 250 characters. Adding .corrupt-1 makes 260, over the usual limit of 255, while
    // a plain .tmp makes 254 and would still fit, so the length alone does not explain why the
    // saves below are refused.
    engine::FileSettingsStore store(longName);
    EXPECT_FALSE(store.HasKey("coinsValue"));
    ASSERT_EQ(capture.CountErrors(), 1);
    EXPECT_TRUE(capture.AnyContaining("Settings file " + longName.string() + " is unreadable ("));
    EXPECT_TRUE(capture.AnyContaining("could not move it to"));

    store.SetInt("coinsValue", 9);
    EXPECT_FALSE(store.Save());
    store.SetInt("coinsValue", 10);
    EXPECT_FALSE(store.Save());
    // The first line came from the load; the two refused saves share the second. The new values
    // stay readable in memory all the same.
    EXPECT_EQ(capture.CountErrors(), 2) << "one line for the run of refused saves";
    EXPECT_EQ(TempFolder::ReadBytes(longName), bad);
    EXPECT_EQ(store.GetInt("coinsValue"), 10);
}

// A file near the limit a start reads, as another version may have left it: saved again it still reads
// back whole, since the save is as compact as the file.
TEST_F(FileSettingsStoreTest, AFileNearTheReadLimitReadsBackAfterASave) {
    std::string text = "{\"currentLevelID\":11,\"coinsValue\":470";
    // The filler has no spaces, and that is what the test rests on: it makes some 93000 keys, so a
    // single extra byte per key would add more than the 34816 bytes left between 990 KiB and the
    // limit.
    for (int i = 0; text.size() < 990 * 1024; ++i) text += ",\"k" + std::to_string(i) + "\":1";
    text += "}";
    TempFolder::WriteBytes(file, text);
    engine::FileSettingsStore store(file);
    const std::size_t keys = store.Entries().size();
    store.SetInt("currentLevelID", 12);
    // The filler keys start with k, so this one is new and accounts for the one extra entry
    // expected below.
    store.SetInt("c5", 1);
    ASSERT_TRUE(store.Save());

    EXPECT_LE(fs::file_size(file), engine::BoundedJson::maxBytes);
    engine::FileSettingsStore again(file);
    EXPECT_EQ(again.Entries().size(), keys + 1);
    EXPECT_EQ(again.GetInt("currentLevelID"), 12);
    EXPECT_EQ(again.GetInt("coinsValue"), 470);
    EXPECT_EQ(capture.CountErrors(), 0);
}

// A save larger than a start would read is not written: the last save stays, and the failure says why
// once for the run of them.
TEST_F(FileSettingsStoreTest, ASaveOverTheReadLimitKeepsTheLastOneAndSaysSo) {
    engine::FileSettingsStore store(file);
    store.SetInt("currentLevelID", 4);
    ASSERT_TRUE(store.Save());
    const std::string last = TempFolder::ReadBytes(file);
    store.SetString("huge", std::string(engine::BoundedJson::maxBytes, 'x'));
    EXPECT_FALSE(store.Save());
    // Another change does not make the save fit, and this second failure must not log again.
    store.SetInt("currentLevelID", 5);
    EXPECT_FALSE(store.Save());

    EXPECT_EQ(TempFolder::ReadBytes(file), last);
    ASSERT_EQ(capture.CountErrors(), 1);
    // The value brings 1048576 bytes, and the braces, the other key, the quotes and the closing
    // newline add 31, which gives 1048607.
    EXPECT_TRUE(capture.AnyContaining("Could not save settings file " + file.string() + " (it would take 1048607 bytes, "
                                      "more than the 1048576 a start reads; the last save is kept)"));
    // Removing the large value is enough to recover, and the level 5 set during the failures is
    // written with this save.
    store.DeleteKey("huge");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(engine::FileSettingsStore(file).GetInt("currentLevelID"), 5);
}

// Every start with a bad value or a bad file keeps a copy; only the newest few stay. A link among the
// copies goes itself, never what it points to, and a folder of the name is left alone.
TEST_F(FileSettingsStoreTest, TwentyBadStartsKeepTheLastFewCopies) {
    const fs::path victim = folder.Path() / "victim.txt";
    TempFolder::WriteBytes(victim, "precious");
    fs::create_symlink(victim, file.string() + ".corrupt-1");
    // Numbers 1 and 2 are now taken, so start 1 makes copy 3 and start 20 makes copy 22.
    fs::create_directory(file.string() + ".corrupt-2");
    for (int start = 1; start <= 20; ++start) {
        // Odd starts find a value the game repairs, even ones a file it cannot read.
        const std::string text = "{\"currentLevelID\": -1, \"start\": " + std::to_string(start) + (start % 2 ? "}" : "");
        TempFolder::WriteBytes(file, text);
        engine::FileSettingsStore store(file);
        if (start % 2) EXPECT_NE(store.KeepCopyAside(), "");
        store.SetInt("currentLevelID", 0);
        ASSERT_TRUE(store.Save());
        // A copy asked for by the game logs no error, while an unreadable file logs one. Clearing
        // the capture afterwards lets each start be counted by itself.
        EXPECT_EQ(capture.CountErrors(), start % 2 ? 0 : 1);
        capture.Clear();
    }
    std::set<std::string> copies;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        if (entry.path().filename().string().starts_with("settings.json.corrupt-"))
            copies.insert(entry.path().filename().string());
    std::set<std::string> expected = {"settings.json.corrupt-2"}; // the folder
    // Runs over the newest numbers up to 22: if three were kept, it would be 20, 21 and 22. The
    // link at number 1 is missing from the set because it is pruned like an old copy; the folder
    // stays in addition to the kept ones.
    for (int number = 23 - engine::SetAsideCopies::kept; number <= 22; ++number)
        expected.insert("settings.json.corrupt-" + std::to_string(number));
    EXPECT_EQ(copies, expected);
    // Start 20 is even, so its text lacks the closing brace and was moved aside as read.
    EXPECT_EQ(TempFolder::ReadBytes(file.string() + ".corrupt-22"), "{\"currentLevelID\": -1, \"start\": 20");
    EXPECT_EQ(TempFolder::ReadBytes(victim), "precious");
}

// A link at the save's name stays a link. One of the player's own to a file of theirs is saved
// through (a save kept in a synced folder); any other is refused and left as it is, since writing
// through a link someone else planted would carry the save into a file of their choosing.
struct LinkedSave {
    // More than a label: the test skips a case without root when its name contains "AnotherUser",
    // so a new case that changes an owner needs that in its name.
    const char* name;
    // Runs when the target already holds a valid save and nothing is at the link's name yet.
    std::function<void(const fs::path& link, const fs::path& target)> plant;
    bool savedThrough;
    const char* reason; // of the refusal
};

void PrintTo(const LinkedSave& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in Test a second time.
class FileSettingsStoreLinkTest : public FileSettingsStoreTest, public ::testing::WithParamInterface<LinkedSave> {};

const LinkedSave linkedSaves[] = {
    {"OwnLinkToOwnFile", [](const fs::path& link, const fs::path& target) { fs::create_symlink(target, link); },
     true, ""},
    {"LinkToALinkToOwnFile",
     [](const fs::path& link, const fs::path& target) {
         // Both links belong to the player, so the chain is followed to its end.
         fs::create_symlink(target, link.string() + "-hop");
         fs::create_symlink(link.string() + "-hop", link);
     },
     true, ""},
    {"LinkToAMissingFile",
     [](const fs::path& link, const fs::path& target) {
         fs::remove(target);
         fs::create_symlink(target, link);
     },
     false, "it is a link to a file that does not exist; the link is left as it is"},
    {"LinkOfAnotherUser",
     [](const fs::path& link, const fs::path& target) {
         fs::create_symlink(target, link);
         // lchown changes the link itself, where chown would follow it to the target. A group of
         // -1 leaves the group alone.
         ASSERT_EQ(::lchown(link.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)), 0);
     },
     false, "the link or the file belongs to another user"},
    {"LinkToAFileOfAnotherUser",
     [](const fs::path& link, const fs::path& target) {
         fs::create_symlink(target, link);
         // The reverse of the case above: the link stays the player's and only the file changes
         // hands, so checking the link's owner alone would miss it.
         ASSERT_EQ(::chown(target.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)), 0);
     },
     false, "the link or the file belongs to another user"},
};

TEST_P(FileSettingsStoreLinkTest, IsSavedThroughOrRefusedNeverReplaced) {
    const LinkedSave& c = GetParam();
    const bool root = ::geteuid() == 0;
    if (std::string(c.name).find("AnotherUser") != std::string::npos && !root)
        GTEST_SKIP() << "giving a file to another user takes root";
    // The target gets a folder of its own, so a temp file left beside it is easy to spot.
    const fs::path elsewhere = folder.Path() / "synced";
    fs::create_directory(elsewhere);
    const fs::path target = elsewhere / "tarvik.json";
    const std::string before = "{\"currentLevelID\": 7}";
    TempFolder::WriteBytes(target, before);
    // An ASSERT inside a plant only leaves the lambda; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(c.plant(file, target));

    engine::FileSettingsStore store(file);
    store.SetInt("currentLevelID", 8);
    const bool saved = store.Save();

    EXPECT_TRUE(fs::is_symlink(file)) << "the link is never replaced by a file of its own";
    EXPECT_EQ(saved, c.savedThrough);
    if (c.savedThrough) {
        EXPECT_EQ(engine::FileSettingsStore(file).GetInt("currentLevelID"), 8);
        // Read directly too, to show that the new value is in the player's file and not only
        // behind the link's name.
        EXPECT_EQ(engine::FileSettingsStore(target).GetInt("currentLevelID"), 8);
        EXPECT_EQ(capture.CountErrors(), 0);
        for (const auto& entry : fs::directory_iterator(elsewhere))
            EXPECT_EQ(entry.path(), target) << "left behind: " << entry.path();
    } else {
        EXPECT_TRUE(capture.AnyContaining("Could not save settings file " + file.string() + " ("));
        EXPECT_TRUE(capture.AnyContaining(c.reason));
        // The target is absent in the missing-file case. Had the refused save created it, the
        // bytes would hold level 8 and fail this comparison.
        if (fs::exists(target)) EXPECT_EQ(TempFolder::ReadBytes(target), before);
    }
}

// Each name becomes part of a test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FileSettingsStoreLinkTest, ::testing::ValuesIn(linkedSaves),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
