#include "tests/game/ui/RunScreensWorld.h"

#include "engine/ui/Text.h"
#include "game/ui/TapHint.h"

#include <gtest/gtest.h>

namespace Tarvik::testing {
namespace {

class TapHintTest : public RunScreensWorld {
protected:
    TapHintTest() {
        FinishLoad();
        hint = world.FindObjectOfType<TapHint>();
    }
    bool Shown() const { return hint->hint->activeSelf(); }
    void Tap() {
        Press(540.0f, 1200.0f);
        Step();
        Release();
        Step();
    }

    TapHint* hint = nullptr;
};

// Held through, a platform teaches nothing: the hint stays until one is cleared tap by tap.
TEST_F(TapHintTest, StaysUntilAPlatformIsClearedWithTapsAndOnlyWhileTheGameRuns) {
    ASSERT_TRUE(hint && hint->hint.Get());
    EXPECT_FALSE(Shown()) << "not on the main menu";
    StartRun();
    EXPECT_TRUE(Shown());

    EXPECT_EQ(hint->hintText->text, "点一下发一辆") << "level 1's first platform has no rail: no word of trains";
    levels->NextChunk(); // cleared with the one press that started the run: a hold
    Step();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(hint->hintText->text, "点一下发一辆，避开火车") << "the second platform's trains are in view";
    Tap();
    Tap();
    levels->NextChunk();
    Step();
    EXPECT_TRUE(hint->learned);
    EXPECT_FALSE(Shown());
}

TEST_F(TapHintTest, NotShownPastTheFirstLevels) {
    hint->lastLevel = -1;
    StartRun();
    EXPECT_FALSE(Shown());
}

} // namespace
} // namespace Tarvik::testing
