/*
 * Plays the game with the largest level number an int can hold and checks the places that add to
 * it: the label, the step to the next level and the layout seed.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "engine/ui/Text.h"

#include <climits>

namespace Tarvik::testing {
namespace {

// The last level number a save can hold: the game plays it, labels it and stays on it.
class TopLevelTest : public MainSceneWorld {
protected:
    TopLevelTest() : MainSceneWorld(INT_MAX) {}
};

TEST_F(TopLevelTest, TheLastLevelLoadsWithItsLabelAndWinningItPlaysItAgain) {
    FinishLoad();
    ASSERT_TRUE(levels->isLevelLoaded);
    // The label shows the level plus one, which no longer fits an int.
    EXPECT_EQ(levels->levelTxt->text, "关卡 2147483648");
    EXPECT_EQ(Layout()->levelPlatforms.size(), 4u);

    levels->LoadNextLevel();
    FinishLoad();
    EXPECT_EQ(LevelManager::currentLevelID(), INT_MAX) << "the level number stops at its maximum";
    EXPECT_TRUE(levels->isLevelLoaded);
}

TEST(LayoutSeedTest, WrapsAtTheTopOfTheRangeAsTheSumAlwaysDidInTwosComplement) {
    struct Case {
        int level, chunk, seed;
    };
    // The seed is 10000 + level + chunk: 10000 + 40 + 2 = 10042. INT_MAX + 10003 wraps round to
    // INT_MIN + 10002.
    const Case cases[] = {
        {0, 0, 10000},
        {40, 2, 10042},
        {INT_MAX - 10000, 0, INT_MAX},
        {INT_MAX - 9999, 0, INT_MIN},
        {INT_MAX, 3, INT_MIN + 10002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(ScenePrefabsManager::LayoutSeed(c.level, c.chunk), c.seed);
    }
}

} // namespace
} // namespace Tarvik::testing
