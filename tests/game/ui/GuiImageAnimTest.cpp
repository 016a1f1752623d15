/*
 * Checks how GuiImageAnim fades an image between its own colour and the same colour at zero alpha.
 * Dimmer builds the scene so that set-up has run by the time a test calls Show, Hide or an
 * immediate variant; the tests then step the world by hand and read the result off the image, its
 * button and the entity. The component's enabled flag tells whether a fade is running, so
 * RunUntilIdle waits on it. Checks made before the first step pin down what the call itself does.
 */
#include "game/ui/GuiImageAnim.h"

#include "tests/game/ui/GuiAnimScene.h"

#include <gtest/gtest.h>

namespace Tarvik {
namespace {

class GuiImageAnimTest : public testing::GuiAnimScene {
protected:
    const engine::Color dim{0.1f, 0.2f, 0.3f, 0.8f};

    // The button must be added before EndBuild, because set-up is what stores it in the fade's
    // button field. Fields changed on the returned component come after set-up, so flags that
    // set-up reads can't be tested through this helper.
    GuiImageAnim& Dimmer(const std::string& name, bool withButton = false) {
        world.BeginBuild();
        GuiImageAnim& fade = FadingImage(name, dim);
        if (withButton) fade.entity().AddComponent<engine::Button>();
        world.EndBuild();
        return fade;
    }

    static engine::Color Transparent(engine::Color color) {
        color.a = 0.0f;
        return color;
    }
};

TEST_F(GuiImageAnimTest, SetUpTakesTheImageColourAndGoesIdle) {
    GuiImageAnim& fade = Dimmer("dimmer", true);
    EXPECT_TRUE(fade.awaked);
    EXPECT_EQ(fade.image.Get(), fade.entity().GetComponent<engine::Image>());
    EXPECT_EQ(fade.button.Get(), fade.entity().GetComponent<engine::Button>());
    EXPECT_EQ(fade.showColor, dim);
    EXPECT_EQ(fade.hideColor, Transparent(dim));
    EXPECT_FALSE(fade.enabled());
    EXPECT_EQ(fade.image->color, dim) << "nothing changes without hideImmediatelyAtAwake";
}

TEST_F(GuiImageAnimTest, HiddenAtSetUpIsTransparentSwitchedOffAndUnusable) {
    struct Case {
        const char* name;
        bool disableOnHide;
    };
    for (const Case& c : {Case{"entity kept", false}, Case{"entity switched off", true}}) {
        SCOPED_TRACE(c.name);
        world.BeginBuild();
        GuiImageAnim& fade = FadingImage(c.name, dim);
        auto& button = fade.entity().AddComponent<engine::Button>();
        // Both flags are read at set-up, so they have to be written while the build is still open.
        fade.hideImmediatelyAtAwake = true;
        fade.disableObjectOnHide = c.disableOnHide;
        world.EndBuild();
        EXPECT_EQ(fade.showColor, dim) << "the colour to come back to is the scene's";
        EXPECT_EQ(fade.image->color, Transparent(dim));
        EXPECT_FALSE(fade.image->enabled());
        EXPECT_FALSE(button.interactable);
        EXPECT_EQ(fade.entity().activeSelf(), !c.disableOnHide);
        EXPECT_FALSE(fade.enabled());
    }
}

struct FadeCase {
    const char* name;
    float speed;
    float timeScale;
    bool showing;
};

// The limit is 1 / speed in real seconds: 2 s at speed 0.5 and 0.25 s at speed 4, even at time
// scale 0.
TEST_F(GuiImageAnimTest, FadeEndsWithinOneOverSpeedOfRealTimeWhateverTheTimeScale) {
    const FadeCase cases[] = {
        {"fade in", 0.5f, 1.0f, true},
        {"fade in while paused", 0.5f, 0.0f, true},
        {"fade out while paused", 0.5f, 0.0f, false},
        {"quick fade out in slow motion", 4.0f, 0.1f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.clock().SetTimeScale(c.timeScale);
        GuiImageAnim& fade = Dimmer(c.name, true);
        fade.speed = c.speed;
        auto& button = *fade.button;
        if (c.showing) {
            // A fade-in needs a transparent start; from the built state the image already has its
            // target colour and there would be nothing to observe.
            fade.HideImmediately();
            fade.Show();
            EXPECT_TRUE(button.interactable) << "usable as soon as the fade-in starts";
            EXPECT_TRUE(fade.image->enabled());
        } else {
            fade.Hide();
            EXPECT_FALSE(button.interactable);
        }
        const engine::Color target = c.showing ? dim : Transparent(dim);

        world.Step(frame);
        const float alpha = fade.image->color.a;
        EXPECT_GT(std::abs(alpha - target.a), 0.1f) << "fades, does not jump";
        EXPECT_NE(alpha, c.showing ? 0.0f : dim.a) << "moves on real time";
        EXPECT_TRUE(fade.image->enabled()) << "drawn while fading";
        const double took = frame + RunUntilIdle(fade);
        // One frame of slack is allowed because time moves in whole frames; 1e-6 absorbs rounding
        // in the sum.
        EXPECT_LE(took, 1.0 / c.speed + frame + 1e-6);
        EXPECT_EQ(fade.image->color, target);
        EXPECT_FALSE(fade.enabled());
        EXPECT_EQ(fade.image->enabled(), c.showing);
        EXPECT_EQ(button.interactable, c.showing);
    }
}

TEST_F(GuiImageAnimTest, FadeSnapsWhenTheAlphasAreWithinThreeHundredths) {
    struct Case {
        const char* name;
        engine::Color current; // the fade goes towards dim
        bool snaps;
    };
    const Case cases[] = {
        {"alpha 0.025 short", {0.1f, 0.2f, 0.3f, 0.775f}, true},
        {"alpha 0.035 short", {0.1f, 0.2f, 0.3f, 0.765f}, false},
        {"colour far off but alpha close", {1.0f, 1.0f, 1.0f, 0.78f}, true},
        {"alpha overshoots by 0.035", {0.1f, 0.2f, 0.3f, 0.835f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuiImageAnim& fade = Dimmer(c.name);
        // Show starts the fade, then the colour is overwritten, so the next step measures its
        // distance to dim from the case's value.
        fade.Show();
        fade.image->color = c.current;
        world.Step(frame);
        // The comparison covers all four channels. At alpha 0.78 the gap is 0.02, so even a white
        // image takes on the whole of dim in a single step.
        EXPECT_EQ(fade.image->color == dim, c.snaps);
        EXPECT_EQ(fade.enabled(), !c.snaps);
    }
}

TEST_F(GuiImageAnimTest, EntitySwitchedOffOnlyWhenTheFadeOutEnds) {
    world.BeginBuild();
    GuiImageAnim& fade = FadingImage("dimmer", dim);
    fade.disableObjectOnHide = true;
    world.EndBuild();

    fade.Hide();
    Run(0.2);
    EXPECT_TRUE(fade.entity().activeSelf());
    EXPECT_TRUE(fade.image->enabled());
    RunUntilIdle(fade);
    EXPECT_FALSE(fade.entity().activeSelf());

    // Checked before any step: Show itself has to reactivate the entity and switch the image back
    // on.
    fade.Show();
    EXPECT_TRUE(fade.entity().activeSelf());
    EXPECT_TRUE(fade.image->enabled());
    RunUntilIdle(fade);
    EXPECT_EQ(fade.image->color, dim);
}

TEST_F(GuiImageAnimTest, ImmediateOperationsJumpAndStopAFadeInProgress) {
    GuiImageAnim& fade = Dimmer("dimmer", true);
    fade.Show();
    fade.HideImmediately();
    EXPECT_FALSE(fade.enabled());
    EXPECT_FALSE(fade.show);
    EXPECT_EQ(fade.image->color, Transparent(dim));
    EXPECT_FALSE(fade.image->enabled());
    EXPECT_FALSE(fade.button->interactable);

    fade.ShowWithoutAnim();
    EXPECT_TRUE(fade.show);
    EXPECT_EQ(fade.image->color, dim);
    EXPECT_TRUE(fade.image->enabled());
    EXPECT_TRUE(fade.button->interactable);
}

TEST_F(GuiImageAnimTest, SetColorAppliesAtOnceTransparentWhileHidden) {
    const engine::Color red{1.0f, 0.0f, 0.0f, 0.5f};
    struct Case {
        const char* name;
        bool shown;
        engine::Color seen;
    };
    const Case cases[] = {{"shown", true, red}, {"hidden", false, Transparent(red)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuiImageAnim& fade = Dimmer(c.name);
        if (c.shown)
            fade.ShowWithoutAnim();
        else
            fade.HideImmediately();
        // No step follows before the checks, so SetColor must write the image itself, choosing
        // alpha 0.5 or 0 by the shown state.
        fade.SetColor(red);
        EXPECT_EQ(fade.image->color, c.seen);
        EXPECT_EQ(fade.showColor, red);
        EXPECT_EQ(fade.hideColor, Transparent(red));
        fade.Show();
        RunUntilIdle(fade);
        EXPECT_EQ(fade.image->color, red) << "later fades use the new colour";
    }
}

} // namespace
} // namespace Tarvik
