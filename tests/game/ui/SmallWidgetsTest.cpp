/*
 * Steps small looping UI animations through a bare World in frames of 1/60 s and reads what they
 * leave in transforms, texts and images. Each test builds its own entities, lets time pass, then
 * disables the component, switches its entity off or stops scaled time. Checks that follow Disable
 * or SetActive(false) with no step between them also require the effect to be immediate.
 */
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonShine.h"
#include "game/ui/HandAnim.h"
#include "game/ui/LoadingTxtAnim.h"
#include "game/ui/TapToPlayAnim.h"
#include "game/widgets/ScaleAnim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

class SmallWidgetsTest : public ::testing::Test {
protected:
    static constexpr double frame = 1.0 / 60.0;
    // The 1e-9 absorbs rounding in the summed t, so Run(1.0 / 60.0) is exactly one step and
    // Run(1.0) does not gain a 61st.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += frame) world.Step(frame);
    }
    engine::World world;
};

TEST_F(SmallWidgetsTest, ScaleAnimBreathesDownToNinetyPercentAndDisableRestoresTheFullScale) {
    engine::Entity& button = world.CreateEntity("Button");
    button.transform().SetLocalScale(engine::Vector3(2.0f));
    auto& breath = button.AddComponent<ScaleAnim>();
    // The breath spans 0.9 to 1 times the starting scale, here 1.8 to 2.0: full after 1.0 s, half
    // way down again after 1.5 s.
    Run(1.0);
    EXPECT_NEAR(button.transform().localScale().x, 2.0f, 0.02f) << "a second up from the small end";
    Run(0.5);
    EXPECT_NEAR(button.transform().localScale().x, 1.9f, 0.02f);
    breath.Disable();
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 2.0f) << "mid-breath, back to full";
    Run(0.5);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 2.0f);
    breath.Enable();
    Run(1.0 / 60.0);
    EXPECT_NEAR(button.transform().localScale().x, 1.8f, 0.01f) << "starts again from the small end";
}

TEST_F(SmallWidgetsTest, AtTimeScaleZeroTheLoadingDotsStandStillWhileTheTapTextAndTheHandGoOn) {
    engine::Entity& loading = world.CreateEntity("Loading");
    engine::Text& loadingText = loading.AddComponent<engine::Text>();
    auto& dots = loading.AddComponent<LoadingTxtAnim>();
    dots.txt = "加载中";
    dots.suffixes = {".", "..", "..."};
    engine::Entity& tap = world.CreateEntity("Tap");
    engine::Text& tapText = tap.AddComponent<engine::Text>();
    tap.AddComponent<TapToPlayAnim>();
    engine::Entity& hand = world.CreateEntity("Hand");
    auto& frames = hand.AddComponent<HandAnim>();
    engine::Image& up = world.CreateEntity("Up", &hand.transform()).AddComponent<engine::Image>();
    engine::Image& down = world.CreateEntity("Down", &hand.transform()).AddComponent<engine::Image>();
    frames.frame0 = {&up};
    frames.frame1 = {&down};

    // Keeps changes of text only, so the frames spent on one suffix make one entry. Run would hide
    // the texts shown in between.
    std::vector<std::string> seen;
    for (int i = 0; i < 52; ++i) { // each suffix once, then the first again (a change lands on the frame after its time)
        world.Step(frame);
        if (seen.empty() || seen.back() != loadingText.text) seen.push_back(loadingText.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"加载中.", "加载中..", "加载中...", "加载中."}));
    EXPECT_TRUE(up.enabled() != down.enabled()) << "one frame of the hand at a time";

    world.clock().SetTimeScale(0.0f);
    const std::string still = loadingText.text;
    const float alpha = tapText.color.a;
    const bool upShown = up.enabled();
    // The 52 frames above are 0.87 s, past the flips at 0.33 and 0.66; 0.4 s more ends at 1.27 and
    // takes in only the one at 0.99. A second flip would bring the first image back and fail the
    // last check.
    Run(0.4);
    EXPECT_EQ(loadingText.text, still);
    EXPECT_NE(tapText.color.a, alpha);
    EXPECT_GE(tapText.color.a, 0.33f - 1e-4f);
    EXPECT_NE(up.enabled(), upShown) << "the hand flips every 0.33 s of unscaled time";
}

TEST_F(SmallWidgetsTest, AShineSwitchedOffAndOnAgainWaitsTwoSecondsBeforeItsSweep) {
    engine::Entity& button = world.CreateEntity("Button");
    engine::Entity& stripe = world.CreateEntity("Stripe", &button.transform());
    auto& shine = button.AddComponent<ButtonShine>();
    shine.pos0 = {-100.0f, 0.0f, 0.0f};
    shine.pos1 = {100.0f, 0.0f, 0.0f};
    Run(2.3);
    EXPECT_GT(stripe.transform().localPosition().x, -100.0f) << "sweeping";
    button.SetActive(false);
    EXPECT_FLOAT_EQ(shine.factor, 1.0f) << "off: the stripe rests at its end";
    button.SetActive(true);
    // The pause counts afresh from the switching on: 1.9 s falls short of it, and the 0.4 s that
    // follow end 0.3 s into the sweep.
    Run(1.9);
    EXPECT_FLOAT_EQ(stripe.transform().localPosition().x, -100.0f) << "still the pause";
    Run(0.4);
    EXPECT_GT(stripe.transform().localPosition().x, -100.0f);
}

} // namespace
} // namespace Tarvik::testing
