/*
 * Checks how GuiRectAnim slides an element between its show position and a hide position beyond
 * the canvas edge. Tests set direction and flags inside a build so that set-up sees them, then
 * call Show, Hide or an immediate variant and step the world until the component disables itself,
 * which marks the end of a slide. Expected places come from the panel size, the canvas size and a
 * margin, and are compared in local coordinates. Other tests cover what travels along with a
 * slide: the button, related entities and image fades, the callback, and recovery from a missing
 * canvas.
 */
#include "game/ui/GuiRectAnim.h"

#include "engine/core/Log.h"
#include "game/ui/GuiImageAnim.h"
#include "tests/game/ui/GuiAnimScene.h"

#include <gtest/gtest.h>

namespace Tarvik {
namespace {

using Direction = GuiRectAnim::AnimDirection;
using testing::Near;

class GuiRectAnimTest : public testing::GuiAnimScene {
protected:
    // The panels of these tests sit at (10, 20), 200 x 100, on the 1080 x 2400 canvas.
    const engine::Vector3 showAt{10.0f, 20.0f, 0.0f};
};

// The offset is the one on the entry side even when oppositeExit is set; the exit is then its
// mirror image about the show position.
struct HideOffsetCase {
    const char* name;
    Direction direction;
    float zakladka;
    bool oppositeExit;
    engine::Vector2 customOffset;
    engine::Vector2 offset; // hide position minus show position
};

// The offset is (canvas size + element size) * (0.5 + zakladka) along the axis of travel. Upwards
// that is (2400 + 100) * 0.51 = 1275, sideways (1080 + 200) * 0.51 = 652.8; a margin of 0.1 gives
// 2500 * 0.6 = 1500, and none gives 1280 * 0.5 = 640.
TEST_F(GuiRectAnimTest, HidePositionClearsTheCanvasEdgeOnTheEntrySide) {
    const HideOffsetCase cases[] = {
        {"up: half the canvas and element heights, plus margin", Direction::up, 0.01f, false, {}, {0, 1275}},
        {"down", Direction::down, 0.01f, false, {}, {0, -1275}},
        {"right uses the widths", Direction::right, 0.01f, false, {}, {652.8f, 0}},
        {"left", Direction::left, 0.01f, false, {}, {-652.8f, 0}},
        {"a wider margin", Direction::up, 0.1f, false, {}, {0, 1500}},
        {"no margin: exactly at the edge", Direction::right, 0.0f, false, {}, {640, 0}},
        {"up, leaving downwards", Direction::up, 0.01f, true, {}, {0, 1275}},
        {"left, leaving to the right", Direction::left, 0.01f, true, {}, {-652.8f, 0}},
        {"custom keeps the scene's offset", Direction::custom, 0.01f, false, {300, -40}, {300, -40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.BeginBuild();
        GuiRectAnim& anim = SlidingPanel(c.name, c.direction);
        anim.zakladka = c.zakladka;
        anim.useOppositeExitDirection = c.oppositeExit;
        // An input for the custom direction alone: in the other cases it starts at zero and is
        // replaced by the computed offset, which the checks below read back.
        anim.hideOrDeltaPos = c.customOffset;
        world.EndBuild();

        anim.Hide();
        const engine::Vector3 hide = showAt + engine::Vector3(c.offset, 0.0f);
        EXPECT_NEAR(anim.hideOrDeltaPos.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(anim.hideOrDeltaPos.y, c.offset.y, 1e-3f);
        EXPECT_TRUE(Near(anim.hidePosLocal, hide));
        EXPECT_TRUE(Near(anim.hidePos, hide));
        // Going up with the opposite exit, the element enters from 20 + 1275 = 1295 but must come
        // to rest at 20 - 1275 = -1255.
        const engine::Vector3 exit = c.oppositeExit ? showAt - engine::Vector3(c.offset, 0.0f) : hide;
        if (c.oppositeExit) {
            EXPECT_TRUE(Near(anim.oppositeHidePosLocal, exit));
        }
        RunUntilIdle(anim);
        EXPECT_TRUE(Near(LocalPosition(anim), exit));
    }
}

TEST_F(GuiRectAnimTest, HideFollowsACanvasThatChangedSizeSinceSetUp) {
    world.BeginBuild();
    GuiRectAnim& anim = SlidingPanel("panel", Direction::down);
    world.EndBuild();
    anim.Hide();
    EXPECT_NEAR(anim.hidePosLocal.y, 20.0f - 1275.0f, 1e-3f);

    world.screen() = {540, 960}; // the canvas is now 1080 x 1920 units
    // The position has to be worked out again on this call, although a hide is already under way.
    // It becomes 20 - 2020 * 0.51 = -1010.2 instead of -1255.
    anim.Hide();
    EXPECT_NEAR(anim.hidePosLocal.y, 20.0f - (1920.0f + 100.0f) * 0.51f, 1e-3f);
}

// Local positions are measured from the canvas centre, so a top anchor moves when the height does:
// the show position is 1050 on the tall canvas and 960 - 150 = 810 on the short one. Reusing the
// 1050 from set-up would park the label above the edge at 960.
TEST_F(GuiRectAnimTest, AnElementAnchoredToTheTopSlidesBackToTheTopOfAResizedCanvas) {
    world.BeginBuild();
    engine::testing::Layout top;
    top.anchorMin = top.anchorMax = {0.5f, 1.0f};
    top.sizeDelta = {200.0f, 100.0f};
    top.anchoredPosition = {0.0f, -150.0f};
    auto& anim = Element("label", canvasEntity(), top).entity().AddComponent<GuiRectAnim>();
    anim.myDirection = Direction::up;
    world.EndBuild();
    anim.Show();
    RunUntilIdle(anim);
    EXPECT_NEAR(LocalPosition(anim).y, 1200.0f - 150.0f, 1e-3f) << "the canvas is 2400 units tall";

    world.screen() = {540, 960}; // 1920 units tall: the top edge comes 240 units down
    anim.Hide();
    RunUntilIdle(anim);
    EXPECT_GT(LocalPosition(anim).y - 50.0f, 960.0f) << "parked above the new top edge";
    anim.Show();
    RunUntilIdle(anim);
    EXPECT_NEAR(LocalPosition(anim).y, 960.0f - 150.0f, 0.05f);
}

TEST_F(GuiRectAnimTest, FirstShowSlidesInFromOutsideEvenWhenAlreadyAtTheShowPosition) {
    world.BeginBuild();
    GuiRectAnim& anim = SlidingPanel("panel", Direction::right);
    world.EndBuild();
    ASSERT_TRUE(Near(LocalPosition(anim), showAt));
    ASSERT_FALSE(anim.enabled()) << "an element at rest must not step";

    // The first Show moves the element to the entry side before any step, at x = 10 + 652.8 =
    // 662.8. Without that jump it would start on its target and no slide would be seen.
    anim.Show();
    EXPECT_FALSE(anim.fixFirstShow);
    EXPECT_TRUE(Near(LocalPosition(anim), showAt + engine::Vector3(652.8f, 0, 0)));
    world.Step(frame);
    const float x = LocalPosition(anim).x;
    EXPECT_LT(x, 662.8f);
    EXPECT_GT(x, 10.0f);
    RunUntilIdle(anim);
    EXPECT_EQ(LocalPosition(anim), showAt);
}

TEST_F(GuiRectAnimTest, ShowWhileShownOrSlidingInChangesNothingAndSkipsTheCallback) {
    struct Case {
        const char* name;
        double secondsAfterFirstShow;
    };
    // At the default speed of 0.5 a slide lasts at most 2 s, so 0.5 s falls inside it and 3 s well
    // after it.
    const Case cases[] = {{"sliding in", 0.5}, {"shown", 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.BeginBuild();
        GuiRectAnim& anim = SlidingPanel(c.name, Direction::up);
        world.EndBuild();
        int calls = 0;
        anim.Show([&] { ++calls; });
        EXPECT_EQ(calls, 1) << "the callback comes when the slide starts";
        Run(c.secondsAfterFirstShow);

        const engine::Vector3 before = LocalPosition(anim);
        const float startedAt = anim.tmpTime;
        const bool stepping = anim.enabled();
        anim.Show([&] { ++calls; });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(anim.tmpTime, startedAt);
        EXPECT_EQ(LocalPosition(anim), before);
        EXPECT_EQ(anim.enabled(), stepping);
    }
}

struct TimingCase {
    const char* name;
    float speed;
    float timeScale;
    bool showing;
};

// 1 / speed gives limits of 2 s, 0.5 s and 5 s here, all below the 10 s at which RunUntilIdle
// gives up.
TEST_F(GuiRectAnimTest, SlideEndsWithinOneOverSpeedOfRealTimeWhateverTheTimeScale) {
    const TimingCase cases[] = {
        {"show at the default speed", 0.5f, 1.0f, true},
        {"show while the game is paused", 0.5f, 0.0f, true},
        {"hide while the game is paused", 0.5f, 0.0f, false},
        {"fast hide in slow motion", 2.0f, 0.25f, false},
        {"slow show, paused", 0.2f, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.clock().SetTimeScale(c.timeScale);
        world.BeginBuild();
        GuiRectAnim& anim = SlidingPanel(c.name, Direction::left);
        anim.speed = c.speed;
        world.EndBuild();
        if (c.showing) {
            anim.Show();
        } else {
            anim.ShowImmediately();
            anim.Hide();
        }
        // Read after the call, since the first Show has already put the element outside; read
        // earlier, the jump would pass for movement.
        const engine::Vector3 start = LocalPosition(anim);
        const engine::Vector3 target = c.showing ? showAt : showAt + engine::Vector3(-652.8f, 0, 0);

        world.Step(frame);
        EXPECT_GT(glm::distance(LocalPosition(anim), start), 0.0f) << "moves on real time";
        EXPECT_GT(glm::distance(LocalPosition(anim), target), 1.0f) << "slides, does not jump";
        const double took = frame + RunUntilIdle(anim);
        EXPECT_LE(took, 1.0 / c.speed + frame + 1e-6);
        EXPECT_TRUE(Near(LocalPosition(anim), target));
        EXPECT_FALSE(anim.enabled());
    }
}

TEST_F(GuiRectAnimTest, OppositeExitLeavesDownwardsAndTheNextShowEntersFromAboveAgain) {
    world.BeginBuild();
    GuiRectAnim& anim = SlidingPanel("caption", Direction::up);
    anim.useOppositeExitDirection = true;
    world.EndBuild();
    const float above = 20.0f + 1275.0f, below = 20.0f - 1275.0f;

    // The second round starts from below, where the first one left the element, so Show must carry
    // it back above the canvas before sliding. A slide straight from -1255 would enter from the
    // wrong side.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first show" : "show after an exit downwards");
        anim.Show();
        EXPECT_NEAR(LocalPosition(anim).y, above, 1e-3f);
        world.Step(frame);
        EXPECT_LT(LocalPosition(anim).y, above);
        EXPECT_GT(LocalPosition(anim).y, 20.0f);
        RunUntilIdle(anim);
        EXPECT_EQ(LocalPosition(anim), showAt);

        anim.Hide();
        world.Step(frame);
        EXPECT_LT(LocalPosition(anim).y, 20.0f) << "leaves downwards";
        RunUntilIdle(anim);
        EXPECT_NEAR(LocalPosition(anim).y, below, 1e-3f);
    }
}

TEST_F(GuiRectAnimTest, ButtonBecomesInteractableOnlyOnArrivalAtTheShowPosition) {
    struct Case {
        const char* name;
        bool dontChangeButton;
        bool startsInteractable;
    };
    const Case cases[] = {
        {"managed button", false, true},
        {"button left alone, usable", true, true},
        {"button left alone, unusable", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.BeginBuild();
        GuiRectAnim& anim = SlidingPanel(c.name, Direction::down);
        auto& button = anim.entity().AddComponent<engine::Button>();
        button.interactable = c.startsInteractable;
        anim.dontChangeButton = c.dontChangeButton;
        world.EndBuild();
        EXPECT_EQ(anim.myButton.Get(), &button);
        // With dontChangeButton the starting value has to survive every stage; otherwise the
        // button follows the slide.
        auto expected = [&](bool managed) { return c.dontChangeButton ? c.startsInteractable : managed; };

        anim.Show();
        Run(0.5);
        ASSERT_TRUE(anim.enabled()) << "still sliding";
        // The managed button starts out usable, so the check during the slide proves that it was
        // switched off, not just left off.
        EXPECT_EQ(button.interactable, expected(false));
        RunUntilIdle(anim);
        EXPECT_EQ(button.interactable, expected(true));

        anim.Hide();
        EXPECT_EQ(button.interactable, expected(false)) << "unusable as soon as it starts leaving";
        RunUntilIdle(anim);
        EXPECT_EQ(button.interactable, expected(false));

        anim.ShowImmediately();
        EXPECT_EQ(button.interactable, expected(true));
        anim.HideImmediately();
        EXPECT_EQ(button.interactable, expected(false));
    }
}

TEST_F(GuiRectAnimTest, SlideSnapsToTheTargetOnlyWithinThreeHundredthsOfAUnit) {
    struct Case {
        const char* name;
        engine::Vector3 away;
        bool snaps;
    };
    // The straight-line distance counts, not the single axes: 0.0177 on two axes is about 0.025
    // and snaps, while 0.02 on three is about 0.0346 and does not, though each axis alone is below
    // 0.03.
    const Case cases[] = {
        {"0.025 to the side", {0.025f, 0, 0}, true},
        {"0.025 diagonally", {0.0177f, 0.0177f, 0}, true},
        {"0.035 away", {0, 0.035f, 0}, false},
        {"0.02 on each axis is 0.035 away", {0.02f, 0.02f, 0.02f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.BeginBuild();
        GuiRectAnim& anim = SlidingPanel(c.name, Direction::up, nullptr);
        world.EndBuild();
        anim.ShowImmediately();
        anim.Hide();
        RunUntilIdle(anim);
        const engine::Vector3 target = anim.hidePosLocal;

        anim.entity().transform().SetLocalPosition(target + c.away);
        // Hiding again from a spot just beside the target starts a new slide, and its first step
        // decides between snapping and going on.
        anim.Hide();
        world.Step(frame);
        EXPECT_EQ(LocalPosition(anim) == target, c.snaps);
        EXPECT_EQ(anim.enabled(), !c.snaps);
    }
}

TEST_F(GuiRectAnimTest, EntityAndRelatedElementsFollowShowAndHide) {
    world.BeginBuild();
    GuiRectAnim& anim = SlidingPanel("panel", Direction::up);
    anim.disableObjectOnHide = true;
    engine::Entity& related = world.CreateEntity("glow", &canvasEntity().transform());
    GuiImageAnim& fade = FadingImage("shade", {0, 0, 0, 0.5f});
    // Both lists hold an empty entry, which Show and Hide have to skip.
    anim.relatedEntities = {engine::Ref<engine::Entity>(related), engine::Ref<engine::Entity>()};
    anim.relatedImageAnims = {&fade, nullptr};
    world.EndBuild();

    anim.Show();
    EXPECT_TRUE(anim.entity().activeSelf());
    EXPECT_TRUE(related.activeSelf());
    EXPECT_TRUE(fade.show);
    RunUntilIdle(anim);

    anim.Hide();
    EXPECT_FALSE(related.activeSelf()) << "related entities go at once";
    EXPECT_FALSE(fade.show);
    Run(0.5);
    EXPECT_TRUE(anim.entity().activeSelf()) << "the element itself stays until it is out";
    RunUntilIdle(anim);
    EXPECT_FALSE(anim.entity().activeSelf());

    anim.Show();
    EXPECT_TRUE(anim.entity().activeSelf());
    EXPECT_TRUE(related.activeSelf());
    RunUntilIdle(anim);
    EXPECT_EQ(LocalPosition(anim), showAt);

    // Nothing is stepped after this call, so the move, the switching off and the related elements
    // must all be handled inside it.
    anim.HideImmediately();
    EXPECT_TRUE(Near(LocalPosition(anim), anim.hidePos));
    EXPECT_FALSE(anim.entity().activeSelf());
    EXPECT_FALSE(related.activeSelf());
    EXPECT_FALSE(fade.show);
}

TEST_F(GuiRectAnimTest, SetUpFlagsDecideWhereTheElementStarts) {
    struct Case {
        const char* name;
        bool hideAtAwake;
        bool slideInAtAwake;
        bool disableOnHide;
        engine::Vector3 at;  // right after creation
        bool stepping;
        bool active;
    };
    const engine::Vector3 hidden = showAt + engine::Vector3(0, -1275.0f, 0);
    const Case cases[] = {
        {"left where the scene put it", false, false, false, showAt, false, true},
        {"hidden at once", true, false, false, hidden, false, true},
        {"hidden at once and switched off", true, false, true, hidden, false, false},
        {"slides in", false, true, false, hidden, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.BeginBuild();
        GuiRectAnim& anim = SlidingPanel(c.name, Direction::down);
        anim.hideImmediatelyAtAwake = c.hideAtAwake;
        anim.showShowAnimAtAwake = c.slideInAtAwake;
        anim.disableObjectOnHide = c.disableOnHide;
        world.EndBuild();
        EXPECT_TRUE(anim.awaked);
        // Set-up must store the show position before it moves the element away, or the hidden
        // cases would record y = -1255 as the place to return to.
        EXPECT_EQ(anim.showPosLocal, showAt);
        EXPECT_TRUE(Near(LocalPosition(anim), c.at));
        EXPECT_EQ(anim.enabled(), c.stepping);
        EXPECT_EQ(anim.entity().activeSelf(), c.active);
        if (c.slideInAtAwake) {
            RunUntilIdle(anim);
            EXPECT_EQ(LocalPosition(anim), showAt);
        }
    }
}

TEST_F(GuiRectAnimTest, WithoutACanvasSetUpFailsLoudlyAndIsRetriedOnTheNextCall) {
    // The capture has to exist before the build ends, because the first error is logged during
    // set-up.
    engine::LogCapture capture;
    world.BeginBuild();
    engine::Entity& lonely = Panel("Lonely", world.CreateEntity("NoCanvas"));
    auto& anim = lonely.AddComponent<GuiRectAnim>();
    anim.disableObjectOnHide = true;
    world.EndBuild();
    EXPECT_TRUE(capture.ContainsError("canvas==null Lonely"));
    EXPECT_FALSE(lonely.activeSelf());
    EXPECT_FALSE(anim.awaked);

    // Show tries set-up again, finds no canvas and logs a second error; awaked stays false, so the
    // next call will try once more.
    anim.Show();
    EXPECT_EQ(capture.CountErrors(), 2);
    EXPECT_FALSE(anim.awaked);

    // Passing false keeps the local placement under the new parent, so showAt is still the place
    // to arrive at.
    lonely.transform().SetParent(&canvasEntity().transform(), false);
    anim.Show();
    EXPECT_EQ(capture.CountErrors(), 2);
    EXPECT_TRUE(anim.awaked);
    EXPECT_EQ(anim.canvasRect.Get(), canvasEntity().GetComponent<engine::RectTransform>());
    EXPECT_TRUE(lonely.activeSelf());
    EXPECT_NEAR(LocalPosition(anim).y, 20.0f + 1275.0f, 1e-3f);
    RunUntilIdle(anim);
    EXPECT_EQ(LocalPosition(anim), showAt);
}

TEST_F(GuiRectAnimTest, PositionEditsTouchTheStoredPositionsOnlyOnceSetUp) {
    world.BeginBuild();
    GuiRectAnim& early = SlidingPanel("early", Direction::custom);
    early.hideOrDeltaPos = {0, 500};
    // Set-up has not run inside the build: EditPositions shifts the transform, while
    // SetShowPosition has no effect, as the (99, 99) never appears.
    early.EditPositions({5, 0, 0});
    early.SetShowPosition({99, 99, 0});
    EXPECT_EQ(early.showPosLocal, engine::Vector3(0.0f));
    EXPECT_EQ(LocalPosition(early), showAt + engine::Vector3(5, 0, 0)) << "the element moves anyway";
    world.EndBuild();
    EXPECT_EQ(early.showPosLocal, showAt + engine::Vector3(5, 0, 0)) << "taken from where it was moved";

    // From here the stored positions move too. Show goes from (15, 20) to (15, 10), hide from (15,
    // 520) to (15, 510); the next edit adds (1, 2) to the offset and hide, giving (1, 502) and
    // (16, 512). hidePos stays at (15, 520). Exact comparison works because floats hold these
    // whole numbers without rounding.
    early.EditPositions({0, -10, 0});
    EXPECT_EQ(early.showPosLocal, showAt + engine::Vector3(5, -10, 0));
    EXPECT_EQ(early.hidePosLocal, showAt + engine::Vector3(5, 490, 0));
    early.EditHideDeltaPosition({1, 2});
    EXPECT_EQ(early.hideOrDeltaPos, engine::Vector2(1, 502));
    EXPECT_EQ(early.hidePosLocal, showAt + engine::Vector3(6, 492, 0));
    EXPECT_EQ(early.hidePos, showAt + engine::Vector3(5, 500, 0)) << "hidePos keeps the last computed one";

    early.SetShowPosition({7, 8, 0});
    early.Hide();
    RunUntilIdle(early);
    early.Show();
    RunUntilIdle(early);
    EXPECT_EQ(LocalPosition(early), engine::Vector3(7, 8, 0));
}

TEST_F(GuiRectAnimTest, OppositeDirectionSwapsTheSidesAndKeepsCustom) {
    const std::pair<Direction, Direction> cases[] = {
        {Direction::up, Direction::down},       {Direction::down, Direction::up},
        {Direction::right, Direction::left},    {Direction::left, Direction::right},
        {Direction::custom, Direction::custom},
    };
    // The answer is read from myDirection at each call, so one panel serves all the cases.
    GuiRectAnim& anim = SlidingPanel("panel", Direction::up);
    for (const auto& [direction, opposite] : cases) {
        SCOPED_TRACE(static_cast<int>(direction));
        anim.myDirection = direction;
        EXPECT_EQ(anim.oppositeDirection(), opposite);
    }
}

} // namespace
} // namespace Tarvik
