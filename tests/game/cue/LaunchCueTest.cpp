#include "tests/game/core/MainSceneWorld.h"

#include "engine/render/SpriteRenderer.h"
#include "game/cars/CarsCannon.h"
#include "game/cue/LaunchCue.h"

#include <limits>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

TEST(LaunchCueStrength, FullOnTheFirstThreeLevelsThenFadingOutOverTwo) {
    const float expected[] = {1.0f, 1.0f, 1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f, 0.0f};
    for (int level = 0; level < 7; ++level) {
        SCOPED_TRACE(level);
        EXPECT_NEAR(LaunchCue::StrengthOnLevel(level), expected[level], 1e-6f);
    }
    EXPECT_EQ(LaunchCue::StrengthOnLevel(1000), 0.0f);
    EXPECT_EQ(LaunchCue::StrengthOnLevel(std::numeric_limits<int>::max()), 0.0f) << "the last level";
}

// A new player who only taps when the marker in front of the queue turns green: one tap a frame
// after it is seen green, as a quick hand would. From the menu's first tap to the result screen.
class MarkerPlayerTest : public MainSceneWorld, public ::testing::WithParamInterface<int> {
protected:
    MarkerPlayerTest() : MainSceneWorld(GetParam(), content::SkipStartUpPopups) {
        cue = world.FindObjectOfType<LaunchCue>();
        cannon = CarsCannon::Instance();
    }
    bool MarkerSaysGo() const {
        const engine::Entity* marker = cue->marker.Get();
        return marker && marker->activeInHierarchy() && cue->goSprite->entity().activeSelf();
    }
    LaunchCue* cue = nullptr;
    CarsCannon* cannon = nullptr;
};

TEST_P(MarkerPlayerTest, LaunchingOnlyOnTheMarkerWinsWithoutACrash) {
    ASSERT_NE(cue, nullptr);
    StepSeconds(2.5);
    int crashes = 0, launches = 0, goFrames = 0;
    game->OnGameOver.Join([&] { ++crashes; });
    bool down = false;
    for (int frame = 0; frame < 60 * 240 && !game->gameWin && crashes == 0; ++frame) {
        const bool go = MarkerSaysGo();
        goFrames += go;
        const int before = cannon->parkedCars;
        if (down)
            Release();
        else if (go)
            Press(540.0f, 960.0f);
        down = !down && go;
        Step();
        launches += cannon->parkedCars > before;
    }
    Release();
    EXPECT_EQ(crashes, 0);
    EXPECT_TRUE(game->gameWin) << launches << " launches, " << goFrames << " frames of go";
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, MarkerPlayerTest, ::testing::Values(0, 1, 2));

} // namespace
} // namespace Tarvik::testing
