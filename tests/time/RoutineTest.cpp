/*
 * Checks when routines, the engine's coroutines owned by a component, run, wait, nest and end.
 * Each routine writes its steps with the current frame number into a shared list, and a test
 * starts routines, steps the world a set number of frames and compares the whole list, so a step
 * that is early, late, missing or extra fails it. The parameterised suites run one body over many
 * cases: where a routine starts, how long it waits, what its child does and how it ends itself.
 * The last suite checks that coroutine frames are reused.
 */
#include "engine/time/Routine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/FramePool.h"
#include "tests/core/WorldFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

using testing::HookLog;
using testing::HookRecorder;

// Adds nothing of its own: starting and stopping routines comes from Component, and this gives
// them a plain owner.
class RoutineHost : public Component {};

// Routines write "what@frame" to `notes`; hooks of recorders go to `log` as usual.
class RoutineTest : public testing::WorldFixture {
protected:
    // The frame is read when the step runs, so anything noted before the first Step carries @0.
    void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(Frame())); }

    Routine Resumes() {
        Note("begin");
        co_await NextFrame();
        Note("resumed");
    }

    // Never ends by itself, so it runs until it is stopped or its owner goes. Its first note comes
    // one frame after the start.
    Routine Ticks(std::string name) {
        while (true) {
            co_await NextFrame();
            Note(name);
        }
    }

    Routine Waits(float seconds) {
        Note("begin");
        co_await WaitForSeconds(seconds);
        Note("end");
    }

    Routine WaitsRealtime(float seconds) {
        Note("real.begin");
        co_await WaitForSecondsRealtime(seconds);
        Note("real.end");
    }

    // Counts over the whole world, not just over `host`.
    int Running() { return world.routines().RunningCount(); }

    HookLog notes;
    // Declared before `host`, whose initialiser uses it; members are initialised in this order.
    Entity& owner = world.CreateEntity("Owner");
    RoutineHost& host = owner.AddComponent<RoutineHost>();
};

TEST_F(RoutineTest, StartingRunsAtOnceUpToTheFirstWait) {
    // The body runs inside this call up to its first co_await, which is why "begin@0" is there
    // before any Step.
    RoutineId id = host.StartRoutine(Resumes());
    EXPECT_NE(id, 0u);
    EXPECT_EQ(notes, (HookLog{"begin@0"}));
    EXPECT_TRUE(world.routines().IsRunning(id));

    Step(3);
    EXPECT_EQ(notes, (HookLog{"begin@0", "resumed@1"}));
    EXPECT_FALSE(world.routines().IsRunning(id));
    EXPECT_EQ(Running(), 0);
}

// ---- NextFrame: never resumed in the frame it was asked in, wherever the routine started

enum class StartSite { beforeFirstFrame, start, update, timedCall, lateUpdate, anotherRoutine };

struct SiteCase {
    const char* name;
    StartSite site;
    HookLog expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.name; }

class NextFrameTest : public RoutineTest, public ::testing::WithParamInterface<SiteCase> {
protected:
    // Waits a frame first so that the second routine is started while routines are being resumed.
    // That new one must not be picked up in the same pass.
    Routine StartsAnother(HookRecorder& recorder) {
        co_await NextFrame();
        recorder.StartRoutine(Resumes());
    }
};

TEST_P(NextFrameTest, ResumesInTheFollowingFrame) {
    HookRecorder& r = MakeRecorded("R");
    auto start = [this, &r] { r.StartRoutine(Resumes()); };
    switch (GetParam().site) {
    case StartSite::beforeFirstFrame: start(); break;
    case StartSite::start: r.onStart = start; break;
    case StartSite::update:
        // The hook clears itself, or every later frame would start another routine. The start goes
        // first because the assignment replaces the very lambda that is running.
        r.onUpdate = [&r, start] {
            start();
            r.onUpdate = nullptr;
        };
        break;
    case StartSite::timedCall: r.Invoke("Go", start, 0.0f); break;
    case StartSite::lateUpdate:
        r.onLateUpdate = [&r, start] {
            start();
            r.onLateUpdate = nullptr;
        };
        break;
    case StartSite::anotherRoutine: r.StartRoutine(StartsAnother(r)); break;
    }
    // More frames than any case needs, so a repeated start or resume would show up as extra notes.
    Step(4);
    EXPECT_EQ(notes, GetParam().expected);
}

// The hooks first run in frame 1, so those cases begin there and resume in frame 2. Only the start
// made before any Step begins in frame 0.
INSTANTIATE_TEST_SUITE_P(
    Routine, NextFrameTest,
    ::testing::Values(SiteCase{"BeforeTheFirstFrame", StartSite::beforeFirstFrame, {"begin@0", "resumed@1"}},
                      SiteCase{"Start", StartSite::start, {"begin@1", "resumed@2"}},
                      SiteCase{"Update", StartSite::update, {"begin@1", "resumed@2"}},
                      SiteCase{"TimedCall", StartSite::timedCall, {"begin@1", "resumed@2"}},
                      SiteCase{"LateUpdate", StartSite::lateUpdate, {"begin@1", "resumed@2"}},
                      SiteCase{"AnotherRoutine", StartSite::anotherRoutine, {"begin@1", "resumed@2"}}),
    testing::CaseName());

// ---- waits on game time, counted in fixed 1/60 s frames

struct WaitCase {
    const char* name;
    float seconds;
    float timeScale;
    int startFrame;
    int resumeFrame;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitForSecondsTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// A frame adds timeScale/60 seconds of game time, so half a second takes 30 frames at normal
// speed, 60 at half and 15 at double. The count runs from the start frame: begun at 10, it ends at
// 40. A wait of zero still costs one frame.
TEST_P(WaitForSecondsTest, ResumesInTheFrameTheWaitEnds) {
    const WaitCase& c = GetParam();
    world.clock().maximumStepTime = 0.0; // one step a frame at every speed, so frames count steps
    Step(c.startFrame);
    world.clock().SetTimeScale(c.timeScale);
    host.StartRoutine(Waits(c.seconds));
    // Ten frames past the expected end, so a late resume is reported with its actual frame.
    Step(c.resumeFrame - c.startFrame + 10);
    EXPECT_EQ(notes,
              (HookLog{"begin@" + std::to_string(c.startFrame), "end@" + std::to_string(c.resumeFrame)}));
}

INSTANTIATE_TEST_SUITE_P(Routine, WaitForSecondsTest,
                         ::testing::Values(WaitCase{"HalfASecond", 0.5f, 1.0f, 0, 30},
                                           WaitCase{"HalfASecondStartedLater", 0.5f, 1.0f, 10, 40},
                                           WaitCase{"ATenth", 0.1f, 1.0f, 0, 6},
                                           WaitCase{"OneFrame", 1.0f / 60.0f, 1.0f, 0, 1},
                                           WaitCase{"ZeroWaitsAFrame", 0.0f, 1.0f, 5, 6},
                                           WaitCase{"AtHalfSpeed", 0.5f, 0.5f, 0, 60},
                                           WaitCase{"AtDoubleSpeed", 0.5f, 2.0f, 0, 15}),
                         testing::CaseName());

TEST_F(RoutineTest, FrozenTimeHoldsGameWaitsButNotRealtimeWaits) {
    world.clock().SetTimeScale(0.0f);
    host.StartRoutine(Waits(0.5f));
    host.StartRoutine(WaitsRealtime(0.5f));
    // Ten seconds of real time but none of game time: the realtime wait ends at frame 30 while the
    // other makes no progress.
    Step(600);
    EXPECT_EQ(notes, (HookLog{"begin@0", "real.begin@0", "real.end@30"}));

    world.clock().SetTimeScale(1.0f);
    Step(30);
    // The frozen wait still had its whole half second to go, so it ends 30 frames after the thaw:
    // 600 + 30.
    EXPECT_EQ(notes.back(), "end@630");
}

// ---- `co_await Child()`

enum class ChildKind { twoFrames, noWait, gameTime, grandchild };

struct NestCase {
    const char* name;
    ChildKind kind;
    HookLog expected;
};
void PrintTo(const NestCase& c, std::ostream* os) { *os << c.name; }

class NestedRoutineTest : public RoutineTest, public ::testing::WithParamInterface<NestCase> {
protected:
    // Awaiting a child runs it at once, and the parent continues in the very frame the child ends.
    // With a child that ends in frame 2, "parent.after" is also at 2, and the NextFrame then puts
    // "parent.end" at 3.
    Routine Parent(ChildKind kind) {
        Note("parent.before");
        co_await Child(kind);
        Note("parent.after");
        co_await NextFrame();
        Note("parent.end");
    }

    // Not a coroutine itself: it has no co_await and simply hands back the routine to be awaited,
    // so it adds no level of nesting.
    Routine Child(ChildKind kind) {
        if (kind == ChildKind::grandchild) return WithGrandchild();
        return Leaf(kind);
    }

    // For noWait neither branch is taken, so the child ends without suspending and the parent goes
    // on in frame 0.
    Routine Leaf(ChildKind kind) {
        Note("child.begin");
        if (kind == ChildKind::twoFrames) {
            co_await NextFrame();
            co_await NextFrame();
        } else if (kind == ChildKind::gameTime) {
            co_await WaitForSeconds(0.1f);
        }
        Note("child.end");
    }

    // Makes three levels. When the innermost ends in frame 1, both routines above it continue in
    // that same frame.
    Routine WithGrandchild() {
        Note("child.begin");
        co_await Resumes();
        Note("child.end");
    }
};

TEST_P(NestedRoutineTest, TheParentResumesWhenTheChildEnds) {
    RoutineId id = host.StartRoutine(Parent(GetParam().kind));
    Step(10);
    EXPECT_EQ(notes, GetParam().expected);
    EXPECT_FALSE(world.routines().IsRunning(id));
}

INSTANTIATE_TEST_SUITE_P(
    Routine, NestedRoutineTest,
    ::testing::Values(
        NestCase{"ChildWaitsTwoFrames",
                 ChildKind::twoFrames,
                 {"parent.before@0", "child.begin@0", "child.end@2", "parent.after@2", "parent.end@3"}},
        NestCase{"ChildNeverWaits",
                 ChildKind::noWait,
                 {"parent.before@0", "child.begin@0", "child.end@0", "parent.after@0", "parent.end@1"}},
        NestCase{"ChildWaitsGameTime",
                 ChildKind::gameTime,
                 {"parent.before@0", "child.begin@0", "child.end@6", "parent.after@6", "parent.end@7"}},
        NestCase{"ChildAwaitsAGrandchild",
                 ChildKind::grandchild,
                 {"parent.before@0", "child.begin@0", "begin@0", "resumed@1", "child.end@1", "parent.after@1",
                  "parent.end@2"}}),
    testing::CaseName());

// ---- stopping

TEST_F(RoutineTest, StopRoutineAndStopAllRoutinesEndOnlyWhatTheyName) {
    // A second component with its own routine, to show that stopping everything on `host` leaves
    // other owners alone.
    RoutineHost& other = world.CreateEntity("Other").AddComponent<RoutineHost>();
    RoutineId a = host.StartRoutine(Ticks("a"));
    RoutineId b = host.StartRoutine(Ticks("b"));
    RoutineId c = other.StartRoutine(Ticks("c"));
    Step();
    // Routines resume in the order they were started.
    EXPECT_EQ(notes, (HookLog{"a@1", "b@1", "c@1"}));

    notes.clear();
    host.StopRoutine(a);
    host.StopRoutine(0); // the id of a routine that never started
    host.StopRoutine(a); // already stopped
    Step();
    EXPECT_EQ(notes, (HookLog{"b@2", "c@2"}));
    EXPECT_FALSE(world.routines().IsRunning(a));
    EXPECT_TRUE(world.routines().IsRunning(b));

    notes.clear();
    // Only "b" is left on `host` by now, so "c" is the one routine still running in the world.
    host.StopAllRoutines();
    Step();
    EXPECT_EQ(notes, (HookLog{"c@3"}));
    EXPECT_TRUE(world.routines().IsRunning(c));
    EXPECT_EQ(Running(), 1);
}

class StopNestedTest : public RoutineTest {
protected:
    Routine Outer() {
        co_await Inner();
        Note("outer.after");
    }
    Routine Inner() {
        Note("inner.begin");
        co_await NextFrame();
        co_await NextFrame();
        Note("inner.end");
    }
};

// The id belongs to the outer routine, and it is stopped between the inner one's two waits. If the
// child survived, "inner.end@2" would appear.
TEST_F(StopNestedTest, StoppingAParentEndsTheChildItWaitsFor) {
    RoutineId id = host.StartRoutine(Outer());
    Step();
    host.StopRoutine(id);
    Step(5);
    EXPECT_EQ(notes, (HookLog{"inner.begin@0"}));
    EXPECT_EQ(Running(), 0);
}

// ---- a routine that ends its own run from inside

enum class Act {
    stopById,
    stopAll,
    deactivateEntity,
    deactivateParent,
    destroyEntity,
    destroyComponent,
    stopAllThenStartAnother,
    deactivateFromNestedChild,
    disableComponent,
};

struct SelfCase {
    const char* name;
    Act act;
    HookLog expected;
    int runningAfter;
};
void PrintTo(const SelfCase& c, std::ostream* os) { *os << c.name; }

class SelfEndingTest : public RoutineTest, public ::testing::WithParamInterface<SelfCase> {
protected:
    // "acted" shows that code after the ending call still runs up to the next co_await; "next" may
    // appear only if the routine was not ended.
    Routine Acts(Act act) {
        Note("begin");
        co_await NextFrame();
        Perform(act);
        Note("acted");
        co_await NextFrame();
        Note("next");
    }

    // Ends the run from one level down: neither the child's "next" nor this parent's note may
    // follow.
    Routine ActsInChild(Act act) {
        co_await Acts(act);
        Note("parent.next");
    }

    // Runs inside the routine it ends, so the coroutine must stay alive until it next suspends.
    void Perform(Act act) {
        switch (act) {
        case Act::stopById: self->StopRoutine(id); break;
        case Act::stopAll: self->StopAllRoutines(); break;
        case Act::deactivateEntity:
        case Act::deactivateFromNestedChild: self->entity().SetActive(false); break;
        case Act::deactivateParent: top->SetActive(false); break;
        case Act::destroyEntity: world.Destroy(&self->entity()); break;
        case Act::destroyComponent: world.Destroy(self); break;
        case Act::stopAllThenStartAnother:
            self->StopAllRoutines();
            // Started after the stop but while the old routine is still finishing its step. It
            // must survive, and its first note comes in frame 2.
            self->StartRoutine(Ticks("fresh"));
            break;
        // Disabling is the one act here that ends nothing: "next@2" is still written, and the
        // count is 0 because the routine then finishes normally.
        case Act::disableComponent: self->SetEnabled(false); break;
        }
    }

    Entity* top = nullptr;
    RoutineHost* self = nullptr;
    RoutineId id = 0;
};

TEST_P(SelfEndingTest, EndsCleanlyAtItsNextWait) {
    const SelfCase& c = GetParam();
    top = &world.CreateEntity("Top");
    // Placed under Top so that deactivating only the parent also makes this entity inactive.
    self = &world.CreateEntity("Self", &top->transform()).AddComponent<RoutineHost>();
    // The first co_await returns control here before Perform runs, so `id` is already set when
    // stopById reads it in frame 1.
    id = self->StartRoutine(c.act == Act::deactivateFromNestedChild ? ActsInChild(c.act) : Acts(c.act));
    Step(4);
    EXPECT_EQ(notes, c.expected);
    EXPECT_EQ(Running(), c.runningAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Routine, SelfEndingTest,
    ::testing::Values(
        SelfCase{"StopsItselfById", Act::stopById, {"begin@0", "acted@1"}, 0},
        SelfCase{"StopsAllOfItsComponent", Act::stopAll, {"begin@0", "acted@1"}, 0},
        SelfCase{"DeactivatesItsEntity", Act::deactivateEntity, {"begin@0", "acted@1"}, 0},
        SelfCase{"DeactivatesItsParent", Act::deactivateParent, {"begin@0", "acted@1"}, 0},
        SelfCase{"DestroysItsEntity", Act::destroyEntity, {"begin@0", "acted@1"}, 0},
        SelfCase{"DestroysItsComponent", Act::destroyComponent, {"begin@0", "acted@1"}, 0},
        SelfCase{"DeactivatesFromANestedChild", Act::deactivateFromNestedChild, {"begin@0", "acted@1"}, 0},
        SelfCase{"StopsAllThenStartsAnother",
                 Act::stopAllThenStartAnother,
                 {"begin@0", "acted@1", "fresh@2", "fresh@3", "fresh@4"},
                 1},
        SelfCase{"DisablingItsComponentKeepsItRunning",
                 Act::disableComponent,
                 {"begin@0", "acted@1", "next@2"},
                 0}),
    testing::CaseName());

// ---- owners that cannot run routines

TEST_F(RoutineTest, StartingOnAnInactiveEntityLogsAndDoesNothing) {
    Entity& sleeper = world.CreateEntity("Sleeper");
    RoutineHost& asleep = sleeper.AddComponent<RoutineHost>();
    // The child stays active in its own right; only its parent is switched off. The error still
    // names the child, the entity that owns the component.
    Entity& parent = world.CreateEntity("Parent");
    RoutineHost& underParent = world.CreateEntity("Child", &parent.transform()).AddComponent<RoutineHost>();
    sleeper.SetActive(false);
    parent.SetActive(false);
    struct Case {
        const char* name;
        RoutineHost& host;
        const char* error;
    };
    const Case cases[] = {
        {"inactive entity", asleep, "Routine not started: entity \"Sleeper\" is inactive"},
        {"inactive parent", underParent, "Routine not started: entity \"Child\" is inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        // Calling Resumes() creates the coroutine without running its body. As the start is
        // refused with id 0, not even "begin" is noted.
        EXPECT_EQ(c.host.StartRoutine(Resumes()), 0u);
        EXPECT_TRUE(capture.ContainsError(c.error));
    }
    Step(2);
    // Reactivating must not start the refused routines belatedly.
    sleeper.SetActive(true);
    parent.SetActive(true);
    Step(2);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(Running(), 0);
}

TEST_F(RoutineTest, RoutinesOfADestroyedOwnerNeverResume) {
    host.StartRoutine(Ticks("tick"));
    Step();
    world.Destroy(&owner);
    Step(3);
    // Destroyed between frames 1 and 2, the owner still gets its tick in frame 2: destruction
    // takes effect only after that frame's routines have resumed.
    EXPECT_EQ(notes, (HookLog{"tick@1", "tick@2"}));
    EXPECT_EQ(Running(), 0);
}

// ---- frame pooling

class PooledRoutines : public RoutineTest {
protected:
    // Mixes the kinds of wait and adds a child with its own frame. It lasts about five frames:
    // one, then three for 0.05 s, then one in the child.
    Routine Blink() {
        co_await NextFrame();
        co_await WaitForSeconds(0.05f);
        co_await Resumes();
    }

    // Ten steps let Blink finish by itself, while Ticks is stopped in the middle of a wait, so
    // frames are given back both ways. Nothing is left running for the next round.
    void Round() {
        RoutineId blink = host.StartRoutine(Blink());
        RoutineId ticking = host.StartRoutine(Ticks("t"));
        Step(2);
        host.StopRoutine(ticking);
        Step(8);
        EXPECT_FALSE(world.routines().IsRunning(blink));
        notes.clear();
    }
};

TEST_F(PooledRoutines, SteadyPlayTakesNoNewFramesFromTheHeap) {
    for (int i = 0; i < 3; ++i) Round();
    // The first rounds may take frames from the heap to fill the pool. The counter is static, so
    // the test compares it with this reading rather than with a fixed number.
    const size_t warmedUp = FramePool::HeapAllocations();
    for (int i = 0; i < 50; ++i) Round();
    EXPECT_EQ(FramePool::HeapAllocations(), warmedUp);
    EXPECT_EQ(Running(), 0);
}

} // namespace
} // namespace engine
