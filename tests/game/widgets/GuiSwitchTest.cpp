/*
 * Builds a switch with a background image and a handle, then checks both ways it can change state.
 * A hard change lands at once and leaves the component disabled, while a soft one keeps it enabled
 * until the slide has ended. Handle position, background colour and scale are compared with the
 * switch's own end values.
 */
#include "game/widgets/GuiSwitch.h"

#include "tests/game/ui/GuiAnimScene.h"

#include <gtest/gtest.h>

namespace Tarvik {
namespace {

class GuiSwitchTest : public testing::GuiAnimScene {
protected:
    // The tests never assign bgImage or handleRectTrans: the switch picks them up from the
    // entities built here.
    GuiSwitch& MakeSwitch() {
        world.BeginBuild();
        engine::Entity& body = Panel("Switch", canvasEntity());
        body.AddComponent<engine::Image>();
        Panel("Handle", body, {-20.0f, 0.0f}).AddComponent<engine::Image>();
        GuiSwitch& toggle = body.AddComponent<GuiSwitch>();
        world.EndBuild();
        return toggle;
    }
    float HandleX(GuiSwitch& toggle) { return toggle.handleRectTrans->anchoredPosition().x; }
};

TEST_F(GuiSwitchTest, HardOffIsAtOnceAndOnSlidesInAQuarterSecond) {
    GuiSwitch& toggle = MakeSwitch();
    toggle.Disable(true);
    EXPECT_FALSE(toggle.enabled()) << "no movement";
    EXPECT_FLOAT_EQ(HandleX(toggle), toggle.disablePos.x);
    EXPECT_EQ(toggle.bgImage->color, toggle.switchOffBgColor);
    toggle.Enable();
    world.clock().SetTimeScale(0.0f); // the switch runs on unscaled time
    const double took = RunUntilIdle(toggle);
    EXPECT_NEAR(took, 0.25, 2.0 * frame);
    EXPECT_FLOAT_EQ(HandleX(toggle), toggle.enablePos.x);
    EXPECT_EQ(toggle.bgImage->color, toggle.switchOnBgColor);
    EXPECT_EQ(toggle.transform().localScale(), toggle.transScale0) << "back to rest after the swell";
}

TEST_F(GuiSwitchTest, TurnedBackMidWayItReversesFromWhereItIs) {
    GuiSwitch& toggle = MakeSwitch();
    toggle.Enable();
    Run(0.1);
    const float midway = HandleX(toggle);
    EXPECT_GT(midway, toggle.disablePos.x);
    EXPECT_LT(midway, toggle.enablePos.x);
    toggle.Switch();
    world.Step(frame);
    EXPECT_LT(HandleX(toggle), midway);
    // A travel of 40 in a quarter second averages 160 a second, 2.67 a frame; twice that, 5.33,
    // leaves room for easing but not for a jump to an end.
    EXPECT_GT(HandleX(toggle), midway - 2.0f * 40.0f * 4.0f * static_cast<float>(frame)) << "no jump";
    RunUntilIdle(toggle);
    EXPECT_FALSE(toggle.switchEnabled);
    EXPECT_FLOAT_EQ(HandleX(toggle), toggle.disablePos.x);
}

} // namespace
} // namespace Tarvik
