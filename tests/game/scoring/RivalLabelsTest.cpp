/*
 * Follows the rival names from a text file to the labels on screen. SplitNames is checked on plain
 * strings, the label pool and the layout of a single label in the loaded main scene, and the
 * refusal of bad files in small worlds that hold just the registered content and what
 * RivalLabels::Build makes. In each refused case the manager must still exist, with no labels, and
 * the log must say why.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "content/Content.h"
#include "content/scoring/RivalLabels.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/scoring/MultiplayerLabel.h"
#include "game/scoring/MultiplayerManager.h"
#include "tests/settings/TempFolder.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace Tarvik::testing {
namespace {

TEST(RivalNamesTest, NamesAreSplitAtEveryLineFeed) {
    using Names = std::vector<std::string>;
    struct Row {
        const char* name;
        std::string text;
        Names names;
    };
    // Whatever follows the last line feed counts as a name, even when it is empty: "a\nb" gives
    // two names, while a text ending in a line feed gives an extra empty one. Carriage returns are
    // not stripped and remain part of the name.
    const Row rows[] = {
        {"two ended lines", "林夕\nKaito\n", Names{"林夕", "Kaito", ""}},
        {"no final line feed", "a\nb", Names{"a", "b"}},
        {"carriage returns stay", "a\r\nb\r\n", Names{"a\r", "b\r", ""}},
        {"empty lines", "a\n\nb", Names{"a", "", "b"}},
    };
    for (const Row& row : rows) EXPECT_EQ(MultiplayerManager::SplitNames(row.text), row.names) << row.name;
}

class RivalLabelsTest : public MainSceneWorld {
protected:
    RivalLabelsTest() {
        FinishLoad();
        manager = world.FindObjectOfType<MultiplayerManager>(true);
    }
    MultiplayerManager* manager = nullptr;
};

TEST_F(RivalLabelsTest, TheNamesFileFillsAPoolOfHiddenLabels) {
    ASSERT_NE(manager, nullptr);
    EXPECT_GE(manager->names.size(), 30u);
    EXPECT_EQ(manager->names.front(), "小明飞车");
    EXPECT_FALSE(manager->flagSprites.empty());
    ASSERT_EQ(manager->labels.size(), 10u);
    for (MultiplayerLabel* label : manager->labels) EXPECT_FALSE(label->entity().activeSelf());
}

TEST_F(RivalLabelsTest, ALabelsPlateReachesPastItsNameAndGoesWhenALevelLoads) {
    MultiplayerLabel& label = *manager->labels[3];
    label.InitLabel("Ab", manager->flagSprites[1], {10.0f, 0.0f, 5.0f});
    EXPECT_TRUE(label.entity().activeSelf());
    // The label stands 0.2 further along z than the point it is given: 5.0 becomes 5.2.
    EXPECT_EQ(label.transform().position(), engine::Vector3(10.0f, 0.0f, 5.2f));
    EXPECT_EQ(label.flagRenderer->sprite.name, manager->flagSprites[1].name);
    // The plain font's Latin advance is 0.55 of the size: two letters at 20 pixels, a tenth of a unit each.
    const float width = 2.0f * 0.55f * 20.0f * 0.1f;
    // 2 * 0.55 * 20 * 0.1 = 2.2 units; the plate's x is this width plus plateOffset, so it moves
    // with the length of the name.
    EXPECT_FLOAT_EQ(MultiplayerLabel::GetWidth(*label.text), width);
    EXPECT_FLOAT_EQ(label.bgSprite->localPosition().x, width + MultiplayerLabel::plateOffset);

    label.InitLabel("\x01\x02", manager->flagSprites[0], {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(MultiplayerLabel::GetWidth(*label.text), 0.0f) << "no glyphs, no width";
    // With a width of 0 the offset alone is left, -7.7. For "Ab" above the plate sat at 2.2 - 7.7
    // = -5.5.
    EXPECT_FLOAT_EQ(label.bgSprite->localPosition().x, -7.7f);

    // The label was shown again by the second InitLabel, so the load event is what hides it here.
    levels->OnLevelLoadStarts.Raise();
    EXPECT_FALSE(label.entity().activeSelf());
}

TEST(RivalLabelsFileTest, AnUnreadableOrEmptyNamesFileIsLoggedAndGivesNoLabels) {
    tarvik_test::TempFolder folder;
    const std::string empty = (folder.Path() / "empty_names.txt").string();
    { std::ofstream(empty, std::ios::trunc); }
    // A FIFO would block the open for good, /dev/zero never ends, a huge file is read whole: each is
    // refused at once, naming why.
    const std::string fifo = (folder.Path() / "fifo").string();
    // Asserted, because without the FIFO the path would be refused as not found and the reason
    // checked below would be the wrong one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (folder.Path() / "huge.txt").string();
    // One byte over the limit, 65537 in all, is the smallest size that must be refused. The
    // temporary stream closes at the end of the statement, so the file is complete before Build
    // sees it.
    std::ofstream(huge) << std::string(content::RivalLabels::maxNamesBytes + 1, 'x');
    const std::string noLabels = "[Kelvo] MultiplayerManager: the rival names file is unreadable or empty; no labels";
    const std::string noLevels = "[Kelvo] LevelManager not found!"; // built alone, with no level manager to join
    const std::pair<std::string, std::string> refused[] = {
        {fifo, "not a regular file (a FIFO)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {huge, "larger than the limit of 65536 bytes"},
    };
    for (const auto& [path, why] : refused) {
        // A fresh world and log for each path keep one file's errors and manager from satisfying
        // the checks of the next.
        engine::World world;
        engine::LogCapture log;
        content::RegisterContent(world);
        content::RivalLabels::Build(world, path);
        EXPECT_TRUE(log.ContainsError("The rival names file " + path + " is not read: " + why)) << path;
        EXPECT_TRUE(log.ContainsError(noLabels)) << path;
        EXPECT_TRUE(log.ContainsError(noLevels));
        MultiplayerManager* manager = world.FindObjectOfType<MultiplayerManager>(true);
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(manager->labels.empty()) << path;
    }
    for (const std::string& path : {std::string("/nonexistent/tarvik/names.txt"), empty}) {
        SCOPED_TRACE(path);
        engine::World world;
        engine::LogCapture log;
        content::RegisterContent(world);
        content::RivalLabels::Build(world, path);
        MultiplayerManager* manager = world.FindObjectOfType<MultiplayerManager>(true);
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(log.ContainsError(noLabels));
        EXPECT_TRUE(log.ContainsError(noLevels));
        // Compares two truths at once: the missing path must log "not found", and the empty file
        // must not, since it can be opened and simply holds nothing.
        EXPECT_EQ(log.AnyContaining("is not read: not found"), path != empty) << "an empty file is read";
        // Not even one empty name may remain, although splitting keeps empty lines.
        EXPECT_TRUE(manager->names.empty());
        EXPECT_TRUE(manager->labels.empty());
    }
}

} // namespace
} // namespace Tarvik::testing
