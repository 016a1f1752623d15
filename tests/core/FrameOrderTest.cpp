/*
 * Checks the order in which one world frame runs its phases, by comparing a single log with an
 * exact list. Component hooks, a frame system, a timed call and a routine all append to that log,
 * so their relative order can be read from it. Each test sets up its participants, clears the log,
 * steps one frame and compares.
 */
#include "engine/core/FrameSystem.h"
#include "engine/core/World.h"
#include "tests/core/WorldFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::HookLog;
using testing::HookRecorder;

class FrameOrderTest : public testing::WorldFixture {};

class RecordingSystem : public FrameSystem {
public:
    explicit RecordingSystem(HookLog& log) : log(log) {}
    void BeforeUpdate(World&) override { log.push_back("System.BeforeUpdate"); }
    void AfterLateUpdate(World&) override { log.push_back("System.AfterLateUpdate"); }
    void EndOfFrame(World&) override { log.push_back("System.EndOfFrame"); }

private:
    HookLog& log;
};

// Holds the recorder by reference across the suspension, so the recorder must still exist when the
// routine resumes.
Routine NoteNextFrame(HookRecorder& recorder) {
    co_await NextFrame();
    recorder.Note("Routine");
}

// Every phase of one frame leaves a mark; the list is the frame order the game relies on.
TEST_F(FrameOrderTest, OneFrameRunsItsPhasesInOrder) {
    world.scenes().Register("Level",
                            [this](World& w, Scene&) { Record(w.CreateEntity("Loaded"), "Loaded"); });
    Entity& entity = world.CreateEntity("A");
    HookRecorder& a = Record(entity, "A");
    a.StartRoutine(NoteNextFrame(a));
    a.Invoke(
        "Call", [&a] { a.Note("Invoke"); }, 0.0f);
    // Destroy is requested in Update, yet A still gets its LateUpdate; OnDisable and OnDestroy
    // come after System.AfterLateUpdate and before System.EndOfFrame.
    a.onUpdate = [&] { world.Destroy(&entity); };
    RecordingSystem system(log);
    world.AddFrameSystem(&system);
    world.scenes().LoadSceneAsync("Level");
    log.clear();

    Step();

    EXPECT_EQ(log,
              (HookLog{"Loaded.Awake", "Loaded.OnEnable", "A.Start", "Loaded.Start", "System.BeforeUpdate",
                       "A.Update", "Loaded.Update", "A.Invoke", "A.Routine", "A.LateUpdate",
                       "Loaded.LateUpdate", "System.AfterLateUpdate", "A.OnDisable", "A.OnDestroy",
                       "System.EndOfFrame"}));
    // The world holds a pointer to this local and outlives the test body, so it must be
    // unregistered here.
    world.RemoveFrameSystem(&system);
}

// Timed calls and routines of every component run after all Updates, not interleaved with them.
TEST_F(FrameOrderTest, TimedCallsAndRoutinesWaitForEveryUpdate) {
    HookRecorder& a = MakeRecorded("A");
    HookRecorder& b = MakeRecorded("B");
    // Uses up the Start hooks, so the measured frame holds none.
    Step();
    a.StartRoutine(NoteNextFrame(a));
    b.StartRoutine(NoteNextFrame(b));
    a.Invoke(
        "Call", [&a] { a.Note("Invoke"); }, 0.0f);
    b.Invoke(
        "Call", [&b] { b.Note("Invoke"); }, 0.0f);
    log.clear();

    Step();

    EXPECT_EQ(log, (HookLog{"A.Update", "B.Update", "A.Invoke", "B.Invoke", "A.Routine", "B.Routine",
                            "A.LateUpdate", "B.LateUpdate"}));
}

} // namespace
} // namespace engine
