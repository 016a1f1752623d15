/*
 * Checks that a board moves its panels, controls and dimmers together while keeping isShown in
 * step. Build makes a small board in the scene, a test calls one of the show or hide operations,
 * RunUntilStill lets the animations finish, and ExpectShown or ExpectHidden compares every part
 * with its end state. The start-up and full show/hide tests run with the board created both before
 * and after its elements, because the result must not depend on that order.
 */
#include "game/ui/BoardAnim.h"

#include "game/ui/GuiImageAnim.h"
#include "game/ui/GuiRectAnim.h"
#include "tests/game/ui/GuiAnimScene.h"

#include <gtest/gtest.h>

#include <array>

namespace Tarvik {
namespace {

using Direction = GuiRectAnim::AnimDirection;
using testing::Near;

// A board as the scene builds one: a panel sliding from the top, a button sliding from the bottom
// and a dimmer, with every element set to stay active when hidden (the board overrides that).
class BoardAnimTest : public testing::GuiAnimScene {
protected:
    const engine::Vector3 showAt{10.0f, 20.0f, 0.0f};
    // The hidden places lie 1275 above and below the shown one: y is 1295 for the panel and -1255
    // for the control. Both are computed from showAt, which must therefore be declared first.
    const engine::Vector3 panelHidden = showAt + engine::Vector3(0, 1275.0f, 0);
    const engine::Vector3 controlHidden = showAt + engine::Vector3(0, -1275.0f, 0);
    const engine::Color dim{0.0f, 0.0f, 0.0f, 0.6f};

    // Each call creates a new board and points the members at it, so a test can build twice in a
    // loop. The flag decides whether the board component is added before or after the elements it
    // drives. The lists are filled before EndBuild in either case.
    void Build(bool boardFirst) {
        world.BeginBuild();
        engine::Entity& root = world.CreateEntity("Board", &canvasEntity().transform());
        if (boardFirst) board = &root.AddComponent<BoardAnim>();
        panel = &SlidingPanel("Panel", Direction::up, &root);
        control = &SlidingPanel("Button", Direction::down, &root);
        button = &control->entity().AddComponent<engine::Button>();
        dimmer = &FadingImage("Dimmer", dim, &root);
        if (!boardFirst) board = &root.AddComponent<BoardAnim>();
        // The empty entry is deliberate: a board must skip unset slots in its list.
        board->guiRectAnims = {panel, nullptr};
        board->guiImageAnims = {dimmer};
        board->controllsAnims = {control};
        world.EndBuild();
    }

    // Put together on each call, because Build replaces the pointers.
    std::array<const engine::Component*, 3> Members() const { return {panel, control, dimmer}; }

    void RunUntilStill() {
        for (const engine::Component* member : Members())
            RunUntilIdle(*member);
    }

    void ExpectShown() {
        EXPECT_TRUE(board->isShown);
        EXPECT_EQ(LocalPosition(*panel), showAt);
        EXPECT_EQ(LocalPosition(*control), showAt);
        EXPECT_TRUE(button->interactable);
        EXPECT_EQ(dimmer->image->color, dim);
        EXPECT_TRUE(dimmer->image->enabled());
        for (const engine::Component* member : Members())
            EXPECT_TRUE(member->entity().activeSelf()) << member->entity().name();
    }

    // Hidden positions are compared with a tolerance, shown ones exactly. The dimmer must reach an
    // alpha of exactly 0, and its image is switched off as well as its entity.
    void ExpectHidden() {
        EXPECT_FALSE(board->isShown);
        EXPECT_TRUE(Near(LocalPosition(*panel), panelHidden));
        EXPECT_TRUE(Near(LocalPosition(*control), controlHidden));
        EXPECT_FALSE(button->interactable);
        EXPECT_EQ(dimmer->image->color.a, 0.0f);
        EXPECT_FALSE(dimmer->image->enabled());
        for (const engine::Component* member : Members())
            EXPECT_FALSE(member->entity().activeSelf()) << member->entity().name();
    }

    // Null until Build runs, so every test has to call it before using a helper.
    BoardAnim* board = nullptr;
    GuiRectAnim* panel = nullptr;
    GuiRectAnim* control = nullptr;
    engine::Button* button = nullptr;
    GuiImageAnim* dimmer = nullptr;
};

struct OrderCase {
    const char* name;
    bool boardFirst;
};

const OrderCase orders[] = {
    {"board made before its elements", true},
    {"board made after its elements", false},
};

// The panel and the button are put away at once, but the dimmer starts at its full 0.6 alpha and
// fades. The disableObjectOnHide checks prove that the board overrides the elements' own setting.
TEST_F(BoardAnimTest, StartsHiddenWithItsDimmersFadingOutWhateverTheCreationOrder) {
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        Build(order.boardFirst);
        EXPECT_TRUE(panel->disableObjectOnHide);
        EXPECT_TRUE(control->disableObjectOnHide);
        EXPECT_TRUE(dimmer->disableObjectOnHide);
        EXPECT_EQ(panel->showPosLocal, showAt) << "show position taken from the scene, not the hide one";
        EXPECT_TRUE(Near(LocalPosition(*panel), panelHidden));
        EXPECT_TRUE(Near(LocalPosition(*control), controlHidden));
        EXPECT_FALSE(panel->entity().activeSelf());
        EXPECT_FALSE(control->entity().activeSelf());
        EXPECT_FALSE(button->interactable);

        EXPECT_EQ(dimmer->showColor, dim);
        EXPECT_TRUE(dimmer->entity().activeSelf()) << "the dimmer fades out rather than vanishing";
        EXPECT_TRUE(dimmer->image->enabled());
        EXPECT_TRUE(dimmer->enabled());
        // One frame is enough to tell a fade from a jump: alpha must have left 0.6 without having
        // reached 0.
        world.Step(frame);
        EXPECT_LT(dimmer->image->color.a, dim.a);
        EXPECT_GT(dimmer->image->color.a, 0.0f);
        RunUntilStill();
        ExpectHidden();
    }
}

TEST_F(BoardAnimTest, ShowAndHideMoveEveryPart) {
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        Build(order.boardFirst);
        RunUntilStill();

        board->Show();
        EXPECT_TRUE(board->isShown);
        EXPECT_TRUE(panel->entity().activeSelf());
        EXPECT_TRUE(control->entity().activeSelf());
        EXPECT_FALSE(button->interactable) << "not before the button has arrived";
        // After one frame both parts must be on their way, the panel down from 1295 and the
        // control up from -1255.
        world.Step(frame);
        EXPECT_LT(LocalPosition(*panel).y, panelHidden.y);
        EXPECT_GT(LocalPosition(*control).y, controlHidden.y);
        RunUntilStill();
        ExpectShown();

        board->Hide();
        EXPECT_FALSE(board->isShown);
        RunUntilStill();
        ExpectHidden();
    }
}

// Hiding the controls does not hide the board, so isShown stays true. The next Show must still
// bring the controls back, which means it cannot simply return because the board is already shown.
TEST_F(BoardAnimTest, ControlsLeaveAloneAndComeBackWithAShowThatLeavesThePanelsInPlace) {
    Build(true);
    board->Show();
    RunUntilStill();

    board->HideControls();
    EXPECT_TRUE(board->isShown);
    RunUntilStill();
    EXPECT_TRUE(Near(LocalPosition(*control), controlHidden));
    EXPECT_FALSE(control->entity().activeSelf());
    EXPECT_EQ(LocalPosition(*panel), showAt);
    EXPECT_EQ(dimmer->image->color, dim);

    // The animation's time value serves as a witness: had the panel's slide been restarted, it
    // would have changed.
    const float panelStartedAt = panel->tmpTime;
    board->Show();
    EXPECT_EQ(panel->tmpTime, panelStartedAt) << "a shown panel ignores the show";
    EXPECT_FALSE(panel->enabled());
    EXPECT_TRUE(control->entity().activeSelf());
    RunUntilStill();
    ExpectShown();
}

TEST_F(BoardAnimTest, ImmediateAndPartialOperations) {
    Build(true);
    RunUntilStill();

    // No stepping between the call and the checks: the end state must be reached within the call
    // itself.
    board->ShowWithoutAnim();
    EXPECT_TRUE(board->isShown);
    EXPECT_EQ(LocalPosition(*panel), showAt);
    EXPECT_EQ(LocalPosition(*control), showAt);
    EXPECT_EQ(dimmer->image->color, dim);
    EXPECT_TRUE(button->interactable);

    board->HideControlsImmediately();
    EXPECT_TRUE(Near(LocalPosition(*control), controlHidden));
    EXPECT_FALSE(control->entity().activeSelf());
    EXPECT_EQ(LocalPosition(*panel), showAt);

    // Brings the controls back first, so that the partial hide starts from a fully shown board.
    board->ShowWithoutAnim();
    board->HideWithoutDimmers();
    EXPECT_FALSE(board->isShown);
    RunUntilStill();
    EXPECT_TRUE(Near(LocalPosition(*panel), panelHidden));
    EXPECT_TRUE(Near(LocalPosition(*control), controlHidden));
    EXPECT_EQ(dimmer->image->color, dim) << "the dimmer stays";
    EXPECT_TRUE(dimmer->entity().activeSelf());
}

} // namespace
} // namespace Tarvik
