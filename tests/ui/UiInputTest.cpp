/*
 * Tests which UI element a screen point lands on and when a press and release count as a button
 * click, driving pointer input through a real world one frame at a time. HitScene lays out
 * overlapping images, and ClickScene builds on it with two buttons that count their clicks. The
 * table tests build a fresh scene for each row, so a row's changes cannot leak into the next.
 * Pointer reports are followed by a world step before the resulting UI state is checked.
 */
#include "engine/ui/UiInput.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine {
namespace {

using engine::testing::Layout;

// The pair (0, 0) and (1, 1) stretches an element over its whole parent, so the two zero pairs at
// the end add neither size nor offset.
const Layout kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// Canvas 1080 x 2400 units over 540 x 1200 pixels: screen = (canvas + (540, 1200)) / 2.
//   panel: the whole canvas
//   a:     400 x 400 at (-100, 0), first child of the panel, with child c (100 x 100 at its centre)
//   b:     400 x 400 at (100, 0), the panel's second child, overlapping a on x -100..100
struct HitScene : engine::testing::UiScene {
    // Creation order matters: b is made after a under the same parent, which is what puts it on
    // top where they overlap. Positions are relative to the parent's centre, so c sits at canvas x
    // -100 - 20 = -120 and covers -170..-70. Its last 30 units lie under b, which starts at -100.
    HitScene() {
        panel = &ImageElement("panel", canvasEntity(), kFullScreen);
        a = &ImageElement("a", panel->entity(), {.sizeDelta = {400, 400}, .anchoredPosition = {-100, 0}});
        c = &ImageElement("c", a->entity(), {.sizeDelta = {100, 100}, .anchoredPosition = {-20, 0}});
        b = &ImageElement("b", panel->entity(), {.sizeDelta = {400, 400}, .anchoredPosition = {100, 0}});
        ui = &UiInput::Install(world);
    }

    // Turns canvas units, measured from the centre, into pixels: (-120, 0) becomes ((-120 + 540) /
    // 2, (0 + 1200) / 2) = (210, 600). It is static so the points below can be computed without
    // building a scene.
    static Vector2 Screen(float canvasX, float canvasY) {
        return {(canvasX + 540) / 2, (canvasY + 1200) / 2};
    }

    // Plain pointers into objects made through the scene's world; nothing here deletes them.
    Image *panel, *a, *b, *c;
    UiInput* ui;
};

class UiHitTest : public ::testing::Test, public HitScene {};

const Vector2 kOverlap = HitScene::Screen(0, 0); // a and b
const Vector2 kOnC = HitScene::Screen(-120, 0);  // c inside a, clear of b
const Vector2 kOnlyA = HitScene::Screen(-250, 0);
const Vector2 kOnlyPanel = HitScene::Screen(0, 800);

// One row of the hit table: alter a new scene, then ask what lies under the point.
struct HitCase {
    const char* name;
    // Null leaves the scene as built.
    std::function<void(HitScene&)> change;
    Vector2 point;
    const char* expected; // entity name, or null for nothing
};

TEST_F(UiHitTest, TopmostRaycastTargetWins) {
    const HitCase cases[] = {
        {"later sibling over earlier", nullptr, kOverlap, "b"},
        {"child over parent", nullptr, kOnC, "c"},
        {"parent where no child is", nullptr, kOnlyA, "a"},
        {"background", nullptr, kOnlyPanel, "panel"},
        {"off the screen", nullptr, {-10.0f, 600.0f}, nullptr},
        {"inactive sibling ignored", [](HitScene& t) { t.b->entity().SetActive(false); }, kOverlap, "a"},
        {"raycastTarget off lets the pointer through", [](HitScene& t) { t.b->raycastTarget = false; },
         kOverlap, "a"},
        {"disabled graphic ignored", [](HitScene& t) { t.b->SetEnabled(false); }, kOverlap, "a"},
        {"inactive parent hides its child", [](HitScene& t) { t.a->entity().SetActive(false); }, kOnC,
         "panel"},
        {"nothing hit through the whole stack",
         [](HitScene& t) {
             // These three are everything stacked under kOnC; b does not reach that point, so it
             // can stay a target.
             t.panel->raycastTarget = false;
             t.a->raycastTarget = false;
             t.c->raycastTarget = false;
         },
         kOnC, nullptr},
        {"disabled canvas ignored", [](HitScene& t) { t.canvas->SetEnabled(false); }, kOverlap, nullptr},
        {"higher sort order on top, though made later",
         [](HitScene& t) { t.ImageElement("popup", t.AddCanvas("popups", 1).entity()); }, kOverlap, "popup"},
        {"lower sort order below, though made later",
         [](HitScene& t) { t.ImageElement("backdrop", t.AddCanvas("backdrops", -1).entity()); }, kOverlap,
         "b"},
    };
    // Inside the loop c is the table row and hides the fixture's image of the same name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HitScene scene;
        // Calling an empty std::function throws, so rows without a change must skip the call.
        if (c.change) c.change(scene);
        // No frame is stepped between the change and this query, so the hit test has to reflect
        // the new state at once.
        Entity* hit = scene.ui->HitTest(c.point);
        if (c.expected) {
            // Must be an ASSERT, since the next line dereferences hit. A failure here ends the
            // whole test, including the remaining rows.
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->name(), c.expected);
        } else {
            // The streamed message is evaluated only when the check fails, which means hit is not
            // null by then.
            EXPECT_EQ(hit, nullptr) << hit->name();
        }
    }
}

TEST_F(UiHitTest, PointerOverUiFollowsThePointer) {
    world.input().ReportPointerPosition(kOnlyPanel);
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(ui->IsPointerOverUi());
    // x = 600 is past the right edge of the 540 px wide screen, so not even the full-screen panel
    // is under the pointer.
    world.input().ReportPointerPosition({600.0f, 600.0f});
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(ui->IsPointerOverUi());
    EXPECT_EQ(&UiInput::Install(world), ui); // one per world
}

// b and a are buttons; b carries a label in its middle.
struct ClickScene : HitScene {
    // The click handlers capture this, so a ClickScene must stay where it was constructed; a
    // copy's buttons would still count into the original.
    ClickScene() {
        buttonA = &a->entity().AddComponent<Button>();
        buttonB = &b->entity().AddComponent<Button>();
        Entity& label = Element("label", b->entity(), {.sizeDelta = {200, 80}}).entity();
        label.AddComponent<Text>().text = "GO";
        buttonA->onClick.Join([this] { ++clicksA; });
        buttonB->onClick.Join([this] { ++clicksB; });
    }

    void Frame() { world.Step(1.0 / 60.0); }

    Button *buttonA, *buttonB;
    int clicksA = 0, clicksB = 0;
};

class ButtonClickTest : public ::testing::Test, public ClickScene {};

// The label covers canvas y -40..40, so y = 100 clears it, and x = 150 is beyond a's right edge at
// 100.
const Vector2 kOnB = HitScene::Screen(150, 100);   // b, off its label
const Vector2 kOnLabel = HitScene::Screen(100, 0); // b's label

struct ClickCase {
    const char* name;
    Vector2 press, release;
    // When true, the release is reported before any frame has seen the press, and whileHeld is not
    // run.
    bool sameFrame;
    std::function<void(ClickScene&)> before, whileHeld;
    // b's count comes first, so a row ending in 1, 0 expects one click on b.
    int clicksB, clicksA;
};

TEST_F(ButtonClickTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    // Paired with the rows below, this shows that the state at release decides: switching off
    // while held loses the click, and switching on while held earns it.
    auto off = [](ClickScene& t) { t.buttonB->interactable = false; };
    // Distance from the press matters as well as the target. From (100, 24) to (100, 48) in canvas
    // units is 12 px, under the 15 px drag threshold, so leaving the label still clicks. From
    // kOnLabel to kOnB is 25 px across and 50 px up, about 56 px, so it does not, although both
    // points are on b.
    const ClickCase cases[] = {
        {"press and release on it", kOnB, kOnB, false, nullptr, nullptr, 1, 0},
        {"released elsewhere", kOnB, kOnlyPanel, false, nullptr, nullptr, 0, 0},
        {"pressed elsewhere", kOnlyPanel, kOnB, false, nullptr, nullptr, 0, 0},
        {"through its label", kOnLabel, kOnLabel, false, nullptr, nullptr, 1, 0},
        {"pressed on the label, released just beside it", HitScene::Screen(100, 24), HitScene::Screen(100, 48),
         false, nullptr, nullptr, 1, 0},
        {"released on it, but far from the press", kOnLabel, kOnB, false, nullptr, nullptr, 0, 0},
        {"a tap inside one frame", kOnB, kOnB, true, nullptr, nullptr, 1, 0},
        {"not interactable", kOnB, kOnB, false, off, nullptr, 0, 0},
        {"made non-interactable while held", kOnB, kOnB, false, nullptr, off, 0, 0},
        {"made interactable while held", kOnB, kOnB, false, off,
         [](ClickScene& t) { t.buttonB->interactable = true; }, 1, 0},
        {"from one button to another", kOnlyA, kOnB, false, nullptr, nullptr, 0, 0},
        {"button switched off", kOnB, kOnB, false, [](ClickScene& t) { t.buttonB->SetEnabled(false); },
         nullptr, 0, 0},
        {"the other button", kOnlyA, kOnlyA, false, nullptr, nullptr, 0, 1},
        {"covered by a popup", kOnB, kOnB, false,
         [](ClickScene& t) { t.ImageElement("popup", t.AddCanvas("popups", 1).entity(), kFullScreen); },
         nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickScene scene;
        if (c.before) c.before(scene);
        scene.world.input().ReportPointer(true, c.press);
        // The first frame takes in the press, and the second runs with the whileHeld change in
        // place before the release arrives.
        if (!c.sameFrame) {
            scene.Frame();
            if (c.whileHeld) c.whileHeld(scene);
            scene.Frame();
        }
        scene.world.input().ReportPointer(false, c.release);
        scene.Frame();
        // One frame more than the release needs, so a click repeated on a later frame would show
        // up in the counts.
        scene.Frame();
        EXPECT_EQ(scene.clicksB, c.clicksB);
        EXPECT_EQ(scene.clicksA, c.clicksA);
    }
}

TEST_F(ButtonClickTest, ClicksOncePerTapAndShowsThePressWhileHeld) {
    for (int tap = 0; tap < 2; ++tap) {
        world.input().ReportPointer(true, kOnB);
        Frame();
        EXPECT_EQ(ui->pressedButton(), buttonB);
        EXPECT_TRUE(buttonB->isPressed());
        EXPECT_EQ(buttonB->tint(), buttonB->pressedColor);
        // A second held frame, which must not add a click; the total after two taps is checked at
        // the end.
        Frame();
        world.input().ReportPointer(false, kOnB);
        Frame();
        EXPECT_FALSE(buttonB->isPressed());
        EXPECT_EQ(ui->pressedButton(), nullptr);
    }
    EXPECT_EQ(clicksB, 2);
    EXPECT_EQ(buttonB->tint(), buttonB->normalColor);
    buttonB->interactable = false;
    // Read without stepping a frame, so the tint must follow interactable immediately.
    EXPECT_EQ(buttonB->tint(), buttonB->disabledColor);
    EXPECT_EQ(buttonB->targetGraphic.Get(), b); // its own image unless told otherwise
}

// A swipe that starts on a button is a drag however it ends: the row under the finger moves, the
// switch does not flip. A press that stays within the threshold is still a tap.
TEST_F(ButtonClickTest, APressThatTravelsIsADragAndNeverClicks) {
    const float threshold = UiInput::DragThresholdPixels(world.screen());
    EXPECT_FLOAT_EQ(threshold, 15.0f); // 10 dp on a 540 px wide screen
    struct Path {
        const char* name;
        // Needs at least one entry, because the release is taken from back().
        std::vector<Vector2> moves; // offsets from the press, one a frame, the last one is the release
        int clicks;
    };
    // The first two paths end within 15 px of the press and still must not click, so passing the
    // threshold once settles it for the rest of the press. In the last path the finger jumps about
    // 20 px from (14, 0) to (0, 14), yet each point is only 14 px from the press: travel is
    // measured from there, not between frames.
    const Path paths[] = {
        {"200 px swipe to the right and back", {{50, 0}, {100, 0}, {200, 0}, {100, 0}, {0, 0}}, 0},
        {"200 px swipe down, released over the button", {{0, -100}, {0, -200}, {0, -5}}, 0},
        {"one frame jump past the threshold", {{threshold + 1.0f, 0}}, 0},
        {"finger trembles within the threshold", {{threshold - 1.0f, 0}, {0, threshold - 1.0f}, {4, 4}}, 1},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        ClickScene scene;
        scene.world.input().ReportPointer(true, kOnB);
        scene.Frame();
        // Stops before the last move, which is reported as the release. A path with a single entry
        // skips the loop, so its whole jump arrives together with the release.
        for (size_t i = 0; i + 1 < path.moves.size(); ++i) {
            scene.world.input().ReportPointerPosition(kOnB + path.moves[i]);
            scene.Frame();
        }
        scene.world.input().ReportPointer(false, kOnB + path.moves.back());
        scene.Frame();
        EXPECT_EQ(scene.clicksB, path.clicks);
        EXPECT_FALSE(scene.buttonB->isPressed());
        EXPECT_FALSE(scene.ui->pressBeganOnButton());
    }
}

TEST_F(ButtonClickTest, APressKeepsSayingItBeganOnAButtonUntilReleased) {
    world.input().ReportPointer(true, kOnB);
    Frame();
    // About 358 px from the press, far past the drag threshold.
    world.input().ReportPointerPosition(kOnlyPanel);
    Frame();
    EXPECT_EQ(ui->pressedButton(), nullptr) << "a drag lets go of the button";
    EXPECT_TRUE(ui->pressBeganOnButton());
    world.input().ReportPointer(false, kOnlyPanel);
    Frame();
    EXPECT_FALSE(ui->pressBeganOnButton());
    // A new press that starts on the bare panel must not inherit the answer from the previous one.
    world.input().ReportPointer(true, kOnlyPanel);
    Frame();
    EXPECT_FALSE(ui->pressBeganOnButton());
}

} // namespace
} // namespace engine
