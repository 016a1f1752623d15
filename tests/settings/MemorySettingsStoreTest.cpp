/*
 * Sets out the rules of a settings store on the version that keeps its values in memory and counts
 * its saves. Values have a type, and reading one as the other type gives the default. Writes that
 * change something mark the store and move its revision, and SaveIfChanged acts on that mark. A
 * failed save clears the way for no retry until another change comes.
 */
#include "engine/settings/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

namespace {

TEST(MemorySettingsStoreTest, MissingKeysReadAsTheirDefaults) {
    engine::MemorySettingsStore store;
    EXPECT_FALSE(store.HasKey("coinsValue"));
    EXPECT_EQ(store.GetInt("coinsValue"), 0);
    EXPECT_EQ(store.GetInt("csr", 1), 1);
    EXPECT_EQ(store.GetString("dbr"), "");
    EXPECT_EQ(store.GetString("dbr", "dbr"), "dbr");
}

TEST(MemorySettingsStoreTest, ValuesOfTheOtherTypeReadAsTheDefaultAndSettingReplacesTheType) {
    engine::MemorySettingsStore store;
    // Used through the base type, the way components reach the store through
    // SettingsStore::Current().
    engine::SettingsStore& settings = store;

    settings.SetInt("k", 5);
    // Nothing is converted: the integer 5 does not read as the text "5" but as the default.
    EXPECT_EQ(settings.GetString("k", "none"), "none");
    EXPECT_EQ(settings.GetInt("k", -1), 5);

    settings.SetString("k", "2026/12/23");
    EXPECT_EQ(settings.GetInt("k", -1), -1) << "a string key must not read as an int";
    EXPECT_EQ(settings.GetString("k"), "2026/12/23");

    // The lowest int is an ordinary value here, not a sign for a missing key.
    settings.SetInt("k", INT_MIN);
    EXPECT_EQ(settings.GetString("k", "none"), "none");
    EXPECT_EQ(settings.GetInt("k"), INT_MIN);
    EXPECT_TRUE(settings.HasKey("k"));
}

TEST(MemorySettingsStoreTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllRemovesEverything) {
    engine::MemorySettingsStore store;
    store.SetInt("c1", 1);
    store.SetInt("c2", 1);
    store.SetString("dbr", "2026/12/23");

    store.DeleteKey("c1");
    // Deleting a key that was not set is allowed and changes nothing.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("c1"));
    // The default 7 differs from the deleted value 1, so it shows that the key is really gone.
    EXPECT_EQ(store.GetInt("c1", 7), 7);
    EXPECT_EQ(store.GetInt("c2"), 1);
    EXPECT_EQ(store.GetString("dbr"), "2026/12/23");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("c2"));
    EXPECT_FALSE(store.HasKey("dbr"));
    store.SetInt("c2", 3);
    EXPECT_EQ(store.GetInt("c2"), 3) << "the store stays usable after DeleteAll";
}

TEST(MemorySettingsStoreTest, SaveSucceedsCountsAndKeepsTheValues) {
    engine::MemorySettingsStore store;
    store.SetInt("currentLevelID", 4);
    EXPECT_EQ(store.SaveCount(), 0);
    EXPECT_TRUE(store.Save());
    // Save writes whether or not anything changed, so two calls in a row count as two.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 2);
    EXPECT_EQ(store.GetInt("currentLevelID"), 4);
}

TEST(MemorySettingsStoreTest, OnlyAWriteThatChangesAValueMarksTheStoreChanged) {
    engine::MemorySettingsStore store;
    store.SetInt("currentLevelID", 4);
    store.SetString("dbr", "2026/12/23");
    EXPECT_TRUE(store.Changed());
    // Saves because the store is marked, and clears the mark.
    store.SaveIfChanged();
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_FALSE(store.Changed());

    store.SetInt("currentLevelID", 4);
    store.SetString("dbr", "2026/12/23");
    store.DeleteKey("never-set");
    store.SaveIfChanged();
    EXPECT_EQ(store.SaveCount(), 1) << "writing the values already held is no change";

    store.SetString("currentLevelID", "4");
    EXPECT_TRUE(store.Changed()) << "the same text as another type is a change";
    // With the change of type above, these make three changes, yet one save covers them and takes
    // the count from 1 to 2.
    store.DeleteKey("dbr");
    store.DeleteAll();
    store.SaveIfChanged();
    EXPECT_EQ(store.SaveCount(), 2);
}

// Readers that keep what they worked out from the values until the revision moves (the bot's count
// of unlocked cars) rely on it moving with every change, and on nothing else.
TEST(MemorySettingsStoreTest, TheRevisionMovesWithEveryChangeOfAValue) {
    engine::MemorySettingsStore store;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    // The steps share one store and depend on their order: "the value held" repeats the 1 set just
    // before it, and the store is empty for the last step because "c1" was deleted and "c2" was
    // not set.
    const Step steps[] = {
        {"a new key", [&] { store.SetInt("c1", 1); }, true},
        {"the value held", [&] { store.SetInt("c1", 1); }, false},
        {"another value", [&] { store.SetInt("c1", 0); }, true},
        {"the same text as another type", [&] { store.SetString("c1", "0"); }, true},
        {"a read", [&] { (void)store.GetInt("c1"); }, false},
        {"deleting a missing key", [&] { store.DeleteKey("c2"); }, false},
        {"deleting a key", [&] { store.DeleteKey("c1"); }, true},
        {"clearing an empty store", [&] { store.DeleteAll(); }, false},
    };
    for (const Step& step : steps) {
        const uint64_t before = store.revision();
        step.act();
        // Compares for any difference, so a change may move the revision by any amount.
        EXPECT_EQ(store.revision() != before, step.moves) << step.what;
    }
}

TEST(MemorySettingsStoreTest, AFailedSaveIsReportedAndRetriedOnlyAfterTheNextChange) {
    engine::MemorySettingsStore store;
    store.FailSaves(true);
    store.SetInt("coinsValue", 10);
    // The failed attempt is counted too, which is why the count below is 1 although nothing was
    // saved.
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.LastSaveSucceeded());
    store.SaveIfChanged();
    EXPECT_EQ(store.SaveCount(), 1) << "no retry per frame against a full disk";

    store.FailSaves(false);
    // A new value marks the store again, so the next SaveIfChanged makes a second attempt.
    store.SetInt("coinsValue", 11);
    store.SaveIfChanged();
    EXPECT_EQ(store.SaveCount(), 2);
    EXPECT_TRUE(store.LastSaveSucceeded());
    EXPECT_EQ(store.GetInt("coinsValue"), 11);
}

} // namespace
