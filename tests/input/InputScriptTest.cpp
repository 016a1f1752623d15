/*
 * Checks on which frame each scripted touch or back key step reaches the input. InputScript::Step
 * plays the steps that are due and advances the world by one frame, a probe component notes what
 * Update could read, and FramesWhere turns those notes into a list of frame numbers to compare. A
 * step at time t belongs to frame t * 60, so 0.1 s is frame 6. The last test leaves the world out
 * and calls Apply and BeginFrame by hand.
 */
#include "engine/input/InputScript.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/input/InputProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::InputScript;
using inputtest::InputProbe;

constexpr double frame = 1.0 / 60.0;

// Frame n (from 1) is the world's n-th step; its real time is n / 60 s.
class InputScriptTest : public ::testing::Test {
protected:
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) script.Step(world, frame);
    }
    // The frames (from 1) on which `what` held.
    template <class F> std::string FramesWhere(F what) const {
        // Numbers are joined by single spaces, as in "6 7 8", and the text is empty if no frame
        // matched. The probe's index 0 is frame 1, hence the + 1.
        std::string result;
        for (size_t i = 0; i < probe.frames.size(); ++i)
            if (what(probe.frames[i])) result += (result.empty() ? "" : " ") + std::to_string(i + 1);
        return result;
    }

    engine::World world;
    InputProbe& probe = world.CreateEntity("probe").AddComponent<InputProbe>();
    InputScript script;
};

using Seen = inputtest::Seen;
const auto down = [](const Seen& s) { return s.down; };
const auto held = [](const Seen& s) { return s.held; };
const auto up = [](const Seen& s) { return s.up; };

TEST_F(InputScriptTest, TapPressesOnItsFrameAndReleasesOnTheNext) {
    script.TapAt(0.1, 540.0f, 300.0f);
    Run(10);
    EXPECT_EQ(FramesWhere(down), "6");
    EXPECT_EQ(FramesWhere(held), "6");
    EXPECT_EQ(FramesWhere(up), "7");
    EXPECT_EQ(probe.frames[5].position, glm::vec2(540.0f, 300.0f));
    EXPECT_TRUE(script.Finished());
}

TEST_F(InputScriptTest, HoldKeepsTheFingerDownUntilItsEnd) {
    script.HoldBetween(0.1, 0.2, 10.0f, 20.0f);
    // Frame 6 has only pressed; the release at 0.2 s, frame 12, is still to come, so the script
    // isn't finished.
    Run(6);
    EXPECT_FALSE(script.Finished());
    Run(8);
    EXPECT_EQ(FramesWhere(down), "6");
    EXPECT_EQ(FramesWhere(held), "6 7 8 9 10 11");
    EXPECT_EQ(FramesWhere(up), "12");
    EXPECT_TRUE(script.Finished());
}

TEST_F(InputScriptTest, ReleaseAtAPositionMovesTheFingerThere) {
    script.PressAt(1.0 / 60.0, 10.0f, 20.0f).ReleaseAt(3.0 / 60.0, 30.0f, 40.0f);
    script.PressAt(5.0 / 60.0, 50.0f, 60.0f).ReleaseAt(6.0 / 60.0);
    Run(6);
    EXPECT_EQ(FramesWhere(down), "1 5");
    EXPECT_EQ(FramesWhere(up), "3 6");
    // Index 2 is frame 3, the release. A release with a position moves the finger in the same
    // frame in which it lifts.
    EXPECT_EQ(probe.frames[2].position, glm::vec2(30.0f, 40.0f));
    EXPECT_EQ(probe.frames[5].position, glm::vec2(50.0f, 60.0f)) << "released where it was";
}

TEST_F(InputScriptTest, BackKeyGoesDownOnItsFrameAndUpOnTheNext) {
    script.BackKeyAt(0.05);
    Run(5);
    EXPECT_EQ(FramesWhere([](const Seen& s) { return s.backDown; }), "3");
    EXPECT_EQ(FramesWhere([](const Seen& s) { return s.back; }), "3");
    EXPECT_EQ(FramesWhere([](const Seen& s) { return s.backUp; }), "4");
    EXPECT_EQ(FramesWhere(down), "") << "the back key is not the finger";
}

TEST_F(InputScriptTest, StepsOnAFramesTimeLandOnThatFrameDespiteRounding) {
    // 60, 600 and 6000 steps of 1/60 s do not sum to exactly 1, 10 and 100.
    script.TapAt(1.0, 1.0f, 1.0f).TapAt(10.0, 1.0f, 1.0f).TapAt(100.0, 1.0f, 1.0f);
    // One frame past the last tap. If due times were compared exactly, a sum just below 1 would
    // push the first tap to frame 61.
    Run(6001);
    EXPECT_EQ(FramesWhere(down), "60 600 6000");
}

TEST_F(InputScriptTest, StepsAddedOutOfOrderRunByTimeAndEqualTimesInTheOrderAdded) {
    script.ReleaseAt(0.05);
    script.PressAt(0.05, 7.0f, 8.0f); // same frame, after the release: stays down
    // Added last but due first: it presses on frame 1 and releases on frame 2. On frame 3 the
    // release then finds the finger already up and leaves no edge, and the press after it holds.
    // In the opposite order frame 3 would also show an up.
    script.TapAt(1.0 / 60.0, 1.0f, 2.0f);
    Run(5);
    EXPECT_EQ(FramesWhere(down), "1 3");
    EXPECT_EQ(FramesWhere(up), "2");
    EXPECT_EQ(FramesWhere(held), "1 3 4 5");
}

TEST_F(InputScriptTest, AStepAddedForAPastTimeRunsOnTheNextFrame) {
    Run(10);
    script.TapAt(0.05, 1.0f, 1.0f);
    Run(2);
    EXPECT_EQ(FramesWhere(down), "11");
    // The release follows the frame on which the press really ran, not the time it was scripted
    // for; otherwise both would fall on frame 11.
    EXPECT_EQ(FramesWhere(up), "12");
}

TEST(InputScriptApplyTest, ReportsOnlyWhatIsDueByTheGivenTime) {
    engine::Input input;
    InputScript script;
    script.TapAt(2.0, 5.0f, 5.0f).BackKeyAt(3.0);

    // Apply only reports to the input. BeginFrame turns the reports into the state that the
    // getters read, so it has to follow each Apply.
    script.Apply(input, 1.5);
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButton(0));

    script.Apply(input, 2.0);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    // The tap was scripted for 2.0 s alone; its release is due at the next Apply, whatever time
    // that brings.
    script.Apply(input, 2.5);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetKey(engine::KeyCode::escape));

    script.Clear();
    // Well past the back key's 3.0 s, so it would have fired here had Clear left it in place.
    script.Apply(input, 10.0);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(engine::KeyCode::escape)) << "cleared steps never run";
    EXPECT_TRUE(script.Finished());
}

} // namespace
