/*
 * Checks the order of component hooks by comparing a shared log with the exact sequence expected.
 * Recorders created through the fixture append an entry such as "A.Awake" for each hook, and
 * stepping the world adds the entries of whole frames. Most tests take a table of cases: a case's
 * function pointer sets up or switches something in the live world, then the common test body
 * steps frames and compares. The log is often cleared between phases, so an expected list covers
 * just the calls made since then.
 */
#include "engine/core/World.h"
#include "tests/core/WorldFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace engine {
namespace {

using testing::HookLog;
using testing::HookRecorder;
using testing::Of;
using testing::Only;
using testing::Without;

class LifecycleTest : public testing::WorldFixture {};

// Awake and OnEnable are in the log before any frame is stepped. Start waits for the first frame
// and comes once, so two frames add one Start and two pairs of Update and LateUpdate.
TEST_F(LifecycleTest, AddingToAnActiveEntityAwakesAndEnablesAtOnce) {
    MakeRecorded("A");
    EXPECT_EQ(log, (HookLog{"A.Awake", "A.OnEnable"}));
    Step(2);
    EXPECT_EQ(log, (HookLog{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Update",
                            "A.LateUpdate"}));
}

// ---- components that become live only when their entity is activated

struct DormantCase {
    const char* name;
    // When true the parent is switched instead of the entity, so A is inactive only through its
    // ancestor.
    bool underInactiveParent;
    bool disabledBeforeActivation;
    // Compared right after activation, before a frame is stepped. A disabled component still gets
    // Awake here, but no OnEnable.
    HookLog onActivation;
};
// GoogleTest finds this through the argument's namespace and prints the case name on failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const DormantCase& c, std::ostream* os) { *os << c.name; }

class DormantTest : public testing::WorldFixture, public ::testing::WithParamInterface<DormantCase> {};

TEST_P(DormantTest, NothingRunsUntilTheEntityIsActivated) {
    const DormantCase& c = GetParam();
    Entity& parent = world.CreateEntity("Parent");
    Entity& entity = world.CreateEntity("A", c.underInactiveParent ? &parent.transform() : nullptr);
    Entity& switched = c.underInactiveParent ? parent : entity;
    // Must come before the recorder is added: on an active entity Awake would run inside that call
    // and the log would not stay empty.
    switched.SetActive(false);
    HookRecorder& a = Record(entity, "A");
    if (c.disabledBeforeActivation) a.SetEnabled(false);
    // Two whole frames pass, to show that time alone never wakes the component; only the
    // activation below does.
    Step(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a.awoken());

    switched.SetActive(true);
    // No frame has been stepped since the switch, so these hooks were delivered from within
    // SetActive itself.
    EXPECT_EQ(log, c.onActivation);
    log.clear();
    Step();
    // Start belongs to the first frame in which the component is enabled. The disabled variants
    // have been awoken by now but still get neither Start nor Update.
    EXPECT_EQ(log, c.disabledBeforeActivation ? HookLog() : (HookLog{"A.Start", "A.Update", "A.LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, DormantTest,
    ::testing::Values(DormantCase{"InactiveEntity", false, false, {"A.Awake", "A.OnEnable"}},
                      DormantCase{"InactiveParent", true, false, {"A.Awake", "A.OnEnable"}},
                      DormantCase{"DisabledOnInactiveEntity", false, true, {"A.Awake"}},
                      DormantCase{"DisabledUnderInactiveParent", true, true, {"A.Awake"}}),
    testing::CaseName());

// ---- a component that disables itself in Awake: no OnEnable, and so no OnDisable either

class SelfDisabling : public HookRecorder {
public:
    using HookRecorder::HookRecorder;
    // The base call comes first so that "A.Awake" is logged. Disabling here happens before
    // OnEnable is due, so that hook is skipped, and since nothing was enabled there is no
    // OnDisable to balance it.
    void Awake() override {
        HookRecorder::Awake();
        SetEnabled(false);
    }
};

struct AwakeSiteCase {
    const char* name;
    // Makes one SelfDisabling labelled "A" go through Awake, and returns it.
    HookRecorder& (*awaken)(World& world, HookLog& log);
};
void PrintTo(const AwakeSiteCase& c, std::ostream* os) { *os << c.name; }

class DisabledInAwakeTest : public testing::WorldFixture,
                            public ::testing::WithParamInterface<AwakeSiteCase> {};

// Runs the same check for each way a component can reach Awake: added to an active entity,
// activated later, built by a scene, or built by a template.
TEST_P(DisabledInAwakeTest, GetsAwakeButNeitherOnEnableNorOnDisable) {
    HookRecorder& a = GetParam().awaken(world, log);
    EXPECT_EQ(log, (HookLog{"A.Awake"}));
    Step();
    // The frame adds nothing: a component that was awoken but is disabled gets no Start or Update.
    EXPECT_EQ(log, (HookLog{"A.Awake"}));

    // The later switch brings the first OnEnable, and Start follows in the next frame. Awake is
    // not repeated.
    a.SetEnabled(true);
    Step();
    EXPECT_EQ(log, (HookLog{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, DisabledInAwakeTest,
    ::testing::Values(AwakeSiteCase{"AddComponent",
                                    [](World& world, HookLog& log) -> HookRecorder& {
                                        // The new entity is active, so Awake, and the disabling
                                        // within it, has already happened when AddComponent
                                        // returns.
                                        return world.CreateEntity("A").AddComponent<SelfDisabling>(log, "A");
                                    }},
                      AwakeSiteCase{"Activation",
                                    [](World& world, HookLog& log) -> HookRecorder& {
                                        Entity& entity = world.CreateEntity("A");
                                        // Holds Awake back during AddComponent, so that the
                                        // activation two lines below is what triggers it.
                                        entity.SetActive(false);
                                        auto& a = entity.AddComponent<SelfDisabling>(log, "A");
                                        entity.SetActive(true);
                                        return a;
                                    }},
                      AwakeSiteCase{"SceneBuild",
                                    [](World& world, HookLog& log) -> HookRecorder& {
                                        // The outer lambda captures nothing, because it must
                                        // convert to a plain function pointer. The builder inside
                                        // may capture, and holds the test's log by reference until
                                        // LoadScene runs it.
                                        world.scenes().Register("Level", [&log](World& w, Scene&) {
                                            w.CreateEntity("A").AddComponent<SelfDisabling>(log, "A");
                                        });
                                        world.scenes().LoadScene("Level");
                                        // The component has disabled itself by now, so this relies
                                        // on the lookup finding disabled components too.
                                        return *world.FindObjectOfType<SelfDisabling>();
                                    }},
                      AwakeSiteCase{"Template",
                                    [](World& world, HookLog& log) -> HookRecorder& {
                                        world.templates().Register(
                                            "Prefabs/A", [&log](World& w, Transform* p) -> Entity& {
                                                // The parent handed to the builder is passed on, so
                                                // the built root hangs wherever the caller of
                                                // Instantiate wants it.
                                                Entity& root = w.CreateEntity("A", p);
                                                root.AddComponent<SelfDisabling>(log, "A");
                                                return root;
                                            });
                                        return *world.Instantiate("Prefabs/A")->GetComponent<SelfDisabling>();
                                    }}),
    testing::CaseName());

// ---- hooks that switch things while the engine is delivering OnEnable

struct PairingCase {
    const char* name;
    // A plain function pointer, so cases get the world and log as arguments. The hooks they
    // install outlive this call, and refer to the entity or component itself rather than to a
    // local copy.
    void (*run)(World& world, HookLog& log);
    HookLog expected;
};
void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.name; }

class EnablePairingTest : public testing::WorldFixture, public ::testing::WithParamInterface<PairingCase> {};

// Each case gives a component two reasons to switch at nearly the same moment. The exact log shows
// that a hook is neither doubled nor lost.
TEST_P(EnablePairingTest, OnEnableAndOnDisableAlternate) {
    GetParam().run(world, log);
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, EnablePairingTest,
    ::testing::Values(PairingCase{"EnabledInAwakeWhileBeingActivated",
                                  [](World& world, HookLog& log) {
                                      Entity& entity = world.CreateEntity("A");
                                      entity.SetActive(false);
                                      auto& a = entity.AddComponent<HookRecorder>(log, "A");
                                      a.SetEnabled(false);
                                      // Two things now ask for OnEnable, this call and the
                                      // activation in progress, yet it must be logged once.
                                      a.onAwake = [&a] { a.SetEnabled(true); };
                                      entity.SetActive(true);
                                  },
                                  {"A.Awake", "A.OnEnable"}},
                      PairingCase{"DeactivatesItsEntityInAwake",
                                  [](World& world, HookLog& log) {
                                      Entity& entity = world.CreateEntity("A");
                                      entity.SetActive(false);
                                      auto& a = entity.AddComponent<HookRecorder>(log, "A");
                                      // The first activation ends with the entity off again, so
                                      // OnEnable is not delivered. The second activation finds the
                                      // component already awoken, does not run this action again,
                                      // and delivers OnEnable.
                                      a.onAwake = [&entity] { entity.SetActive(false); };
                                      entity.SetActive(true); // Awake turns it straight off again
                                      entity.SetActive(true);
                                  },
                                  {"A.Awake", "A.OnEnable"}},
                      PairingCase{"DisablesItselfInOnEnable",
                                  [](World& world, HookLog& log) {
                                      Entity& entity = world.CreateEntity("A");
                                      entity.SetActive(false);
                                      auto& a = entity.AddComponent<HookRecorder>(log, "A");
                                      // OnDisable is logged in answer to this call. The
                                      // deactivation that follows finds the component already off
                                      // and must not log a second one.
                                      a.onEnable = [&a] { a.SetEnabled(false); };
                                      entity.SetActive(true);
                                      entity.SetActive(false);
                                  },
                                  {"A.Awake", "A.OnEnable", "A.OnDisable"}}),
    testing::CaseName());

// ---- the per-frame switch

TEST_F(LifecycleTest, SetEnabledTogglesTheEnableHooksButRoutinesRunOn) {
    HookRecorder& a = MakeRecorded("A");
    a.StartRoutine(testing::TickEveryFrame(a));
    // Gets Start out of the way, so the logs below hold only what the switches and the later
    // frames cause.
    Step();
    log.clear();

    a.SetEnabled(false);
    a.SetEnabled(false); // no change, no hook
    EXPECT_EQ(log, (HookLog{"A.OnDisable"}));
    // The routine still ticks in both frames while Update and LateUpdate are gone: disabling a
    // component does not pause its routines.
    Step(2);
    EXPECT_EQ(log, (HookLog{"A.OnDisable", "A.Tick", "A.Tick"}));

    log.clear();
    a.SetEnabled(true);
    EXPECT_EQ(log, (HookLog{"A.OnEnable"}));
    Step();
    // The tick falls between Update and LateUpdate, and Start does not come again after
    // re-enabling.
    EXPECT_EQ(log, (HookLog{"A.OnEnable", "A.Update", "A.Tick", "A.LateUpdate"}));
}

// Deactivation reaches the whole subtree and ends its routines; activation brings
// OnEnable back, but never a second Awake or Start, and the routines stay ended.
TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndStopsItsRoutines) {
    HookRecorder& p = MakeRecorded("P");
    HookRecorder& c = MakeRecorded("C", &p.transform());
    HookRecorder& off = MakeRecorded("Off", &c.transform());
    // Sits on the same entity as C, so that entity carries one enabled and one disabled component.
    // The tree is P, then C, then Off.
    HookRecorder& idle = Record(c.entity(), "Idle");
    // Off is switched off by its own flag, so neither switching P off nor switching it on again
    // may produce a hook for it.
    off.entity().SetActive(false);
    idle.SetEnabled(false);
    p.StartRoutine(testing::TickEveryFrame(p));
    c.StartRoutine(testing::TickEveryFrame(c));
    // Started on a disabled component of an active entity, so this routine can run during the
    // first frame and must end with the deactivation like the others.
    idle.StartRoutine(testing::TickEveryFrame(idle));
    Step();
    log.clear();

    p.entity().SetActive(false);
    // The parent's hook comes before the child's. Off and Idle are missing because they were
    // already off and have no OnEnable left to balance.
    EXPECT_EQ(log, (HookLog{"P.OnDisable", "C.OnDisable"}));
    Step(3);
    // Three more frames add nothing, not even a tick, so the routines of P, C and Idle have all
    // ended.
    EXPECT_EQ(log, (HookLog{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(c.entity().activeInHierarchy());
    // The child keeps its own flag while the parent is off; that is how activating the parent can
    // restore C and still leave Off inactive.
    EXPECT_TRUE(c.entity().activeSelf());

    log.clear();
    p.entity().SetActive(true);
    EXPECT_EQ(log, (HookLog{"P.OnEnable", "C.OnEnable"}));
    Step(2);
    // No Start and no Tick appear: the components resume where they were, but the routines are not
    // restarted. All Updates of a frame come before its first LateUpdate.
    EXPECT_EQ(log, (HookLog{"P.OnEnable", "C.OnEnable", "P.Update", "C.Update", "P.LateUpdate",
                            "C.LateUpdate", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));
    EXPECT_FALSE(off.entity().activeInHierarchy());
}

// ---- Update runs only on an enabled component of an active entity

struct Gate {
    Entity& parent;
    Entity& entity;
    HookRecorder& a;
    HookRecorder& earlier; // updates before A in every frame
};

struct GateCase {
    const char* name;
    // Acts through the Gate so that one signature can reach the component, its entity, the parent
    // or the earlier recorder.
    void (*close)(Gate&);
    void (*open)(Gate&);
    // When true the gate closes before any frame, so Start is still owed when it opens. Otherwise
    // one frame has already used it up.
    bool closedBeforeFirstFrame;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class UpdateGateTest : public testing::WorldFixture, public ::testing::WithParamInterface<GateCase> {};

// Closes the gate, steps three frames, opens it and steps two more. Start must appear exactly once
// over the whole run, in the first frame in which A may update.
TEST_P(UpdateGateTest, NoUpdateWhileClosedAndStartOnlyOnce) {
    const GateCase& c = GetParam();
    // Created before A on purpose: update order follows creation here, and one case needs this
    // recorder to act before A's turn.
    HookRecorder& earlier = MakeRecorded("Earlier");
    Entity& parent = world.CreateEntity("Parent");
    HookRecorder& a = MakeRecorded("A", &parent.transform());
    Gate gate{parent, a.entity(), a, earlier};
    if (c.closedBeforeFirstFrame) c.close(gate);
    Step();
    if (!c.closedBeforeFirstFrame) c.close(gate);
    // For the case that closes from an earlier Update, closing only installed an action; it takes
    // effect in the first of these frames, before A is reached.
    Step(3);
    // The enable hooks are filtered out, since the cases differ in which of them they cause.
    HookLog closed = Only(Of(log, "A"), {"Start", "Update", "LateUpdate"});
    EXPECT_EQ(closed,
              c.closedBeforeFirstFrame ? HookLog() : (HookLog{"A.Start", "A.Update", "A.LateUpdate"}));

    c.open(gate);
    Step(2);
    HookLog all = Only(Of(log, "A"), {"Start", "Update", "LateUpdate"});
    // The log is not cleared, so the entries made since opening are those after the first
    // closed.size(). With 3 entries before and 7 in all, the last 4 remain: two frames of Update
    // and LateUpdate.
    HookLog opened(all.begin() + static_cast<long>(closed.size()), all.end());
    EXPECT_EQ(opened, c.closedBeforeFirstFrame
                          ? (HookLog{"A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"})
                          : (HookLog{"A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, UpdateGateTest,
    ::testing::Values(GateCase{"Disabled", [](Gate& g) { g.a.SetEnabled(false); },
                               [](Gate& g) { g.a.SetEnabled(true); }, false},
                      GateCase{"DisabledBeforeFirstFrame", [](Gate& g) { g.a.SetEnabled(false); },
                               [](Gate& g) { g.a.SetEnabled(true); }, true},
                      GateCase{"EntityInactive", [](Gate& g) { g.entity.SetActive(false); },
                               [](Gate& g) { g.entity.SetActive(true); }, false},
                      GateCase{"ParentInactive", [](Gate& g) { g.parent.SetActive(false); },
                               [](Gate& g) { g.parent.SetActive(true); }, false},
                      GateCase{"ParentInactiveBeforeFirstFrame", [](Gate& g) { g.parent.SetActive(false); },
                               [](Gate& g) { g.parent.SetActive(true); }, true},
                      GateCase{"DeactivatedByAnEarlierUpdate",
                               [](Gate& g) {
                                   g.earlier.onUpdate = [&g] {
                                       g.entity.SetActive(false);
                                       // Disarms itself after one use. Left in place, it would
                                       // switch the entity off again in the frames after the gate
                                       // is opened, and A would never update.
                                       g.earlier.onUpdate = nullptr;
                                   };
                               },
                               [](Gate& g) { g.entity.SetActive(true); }, false}),
    testing::CaseName());

// Shared state: the recorder runs a copy of its action each time.
std::function<void()> Once(std::function<void()> action) {
    // A flag held by value would be set in the copy and lost, and the action would run every
    // frame. It is set before the action is called, so a nested call does nothing.
    auto done = std::make_shared<bool>(false);
    return [action, done] {
        if (*done) return;
        *done = true;
        action();
    };
}

// The action is taken by value, so it is kept in the coroutine's own frame and is still there
// after the suspension, when the caller's argument may be gone.
Routine RunNextFrame(std::function<void()> action) {
    co_await NextFrame();
    action();
}

// ---- switched on while the Update pass runs: in registration order, as if every registered
// component were looked at in turn (only those that may update are walked)

struct WakeCase {
    const char* name;
    // A, B and C update in that order; arranges, after a plain frame, what happens in the next.
    void (*arrange)(HookRecorder& a, HookRecorder& b, HookRecorder& c);
    HookLog firstFrame; // the Updates of that frame
    HookLog secondFrame; // and of the one after
};
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class WokenMidPassTest : public testing::WorldFixture, public ::testing::WithParamInterface<WakeCase> {};

// The first frame after arranging shows whether the component still gets its turn in the running
// pass, and the second that all three are back to one Update each.
TEST_P(WokenMidPassTest, RunsInItsPlaceThisFrameOnlyWhenThePassHasNotPassedIt) {
    const WakeCase& c = GetParam();
    HookRecorder& a = MakeRecorded("A");
    HookRecorder& b = MakeRecorded("B");
    HookRecorder& last = MakeRecorded("C");
    // Uses up the Start calls, so the frames compared below are ordinary ones.
    Step();
    c.arrange(a, b, last);
    log.clear();
    Step();
    EXPECT_EQ(Only(log, {"Update"}), c.firstFrame);
    log.clear();
    Step();
    EXPECT_EQ(Only(log, {"Update"}), c.secondFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, WokenMidPassTest,
    ::testing::Values(
        WakeCase{"LaterOneEnabledByAnEarlier",
                 [](HookRecorder& a, HookRecorder&, HookRecorder& c) {
                     c.SetEnabled(false);
                     // C's turn is still to come when A enables it, so C updates in this same
                     // frame.
                     a.onUpdate = Once([&c] { c.SetEnabled(true); });
                 },
                 {"A.Update", "B.Update", "C.Update"},
                 {"A.Update", "B.Update", "C.Update"}},
        WakeCase{"EarlierOneEnabledByALater",
                 [](HookRecorder& a, HookRecorder&, HookRecorder& c) {
                     a.SetEnabled(false);
                     // A's place has already been passed when C enables it, so A is absent from
                     // this frame and returns in the next, still in first place.
                     c.onUpdate = Once([&a] { a.SetEnabled(true); });
                 },
                 {"B.Update", "C.Update"},
                 {"A.Update", "B.Update", "C.Update"}},
        WakeCase{"EntityActivatedByAnEarlier",
                 [](HookRecorder& a, HookRecorder& b, HookRecorder&) {
                     // The same as enabling a later component, but switched through the entity
                     // rather than the component.
                     b.entity().SetActive(false);
                     a.onUpdate = Once([&b] { b.entity().SetActive(true); });
                 },
                 {"A.Update", "B.Update", "C.Update"},
                 {"A.Update", "B.Update", "C.Update"}},
        WakeCase{"OffAndOnAgainInOnePass",
                 [](HookRecorder& a, HookRecorder& b, HookRecorder&) {
                     a.onUpdate = Once([&b] {
                         // Leaving and rejoining before its turn must give B exactly one Update,
                         // not none and not two.
                         b.SetEnabled(false);
                         b.SetEnabled(true);
                     });
                 },
                 {"A.Update", "B.Update", "C.Update"},
                 {"A.Update", "B.Update", "C.Update"}},
        WakeCase{"SwitchedOffItselfThenBackOnByALater",
                 [](HookRecorder& a, HookRecorder&, HookRecorder& c) {
                     a.onUpdate = Once([&a] { a.SetEnabled(false); });
                     // A has already updated when this switches it back on, so it must not run
                     // twice in the frame. Without Once it repeats in the second frame, where A is
                     // already enabled.
                     c.onUpdate = [&a] { a.SetEnabled(true); };
                 },
                 {"A.Update", "B.Update", "C.Update"},
                 {"A.Update", "B.Update", "C.Update"}}),
    testing::CaseName());

// ---- components added in the middle of a frame

struct MidFrameCase {
    const char* name;
    // Arranges for `add` to run once, inside the given phase of the next frame.
    void (*arrange)(HookRecorder& adder, std::function<void()> add);
};
void PrintTo(const MidFrameCase& c, std::ostream* os) { *os << c.name; }

class AddedMidFrameTest : public testing::WorldFixture, public ::testing::WithParamInterface<MidFrameCase> {};

// Wherever in the frame the component is added, it gets Awake and OnEnable at once but waits for
// the next frame to start, even when the Update pass is still running.
TEST_P(AddedMidFrameTest, StartsNextFrameBeforeItsFirstUpdate) {
    HookRecorder& adder = MakeRecorded("Adder");
    Step();
    GetParam().arrange(adder, [this] { MakeRecorded("B"); });
    Step();
    EXPECT_EQ(Of(log, "B"), (HookLog{"B.Awake", "B.OnEnable"}));
    log.clear();
    Step();
    // Start is delivered ahead of the whole Update pass, so B.Start comes before Adder.Update
    // although B updates after Adder.
    EXPECT_EQ(Without(log, {"Tick"}),
              (HookLog{"B.Start", "Adder.Update", "B.Update", "Adder.LateUpdate", "B.LateUpdate"}));
}

// The hook cases need Once because their action would run every frame. The timed call and the
// routine each fire a single time by themselves.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, AddedMidFrameTest,
    ::testing::Values(
        MidFrameCase{"Update", [](HookRecorder& r, std::function<void()> add) { r.onUpdate = Once(add); }},
        MidFrameCase{"LateUpdate",
                     [](HookRecorder& r, std::function<void()> add) { r.onLateUpdate = Once(add); }},
        MidFrameCase{"TimedCall",
                     [](HookRecorder& r, std::function<void()> add) { r.Invoke("Add", add, 0.0f); }},
        MidFrameCase{"Routine",
                     [](HookRecorder& r, std::function<void()> add) { r.StartRoutine(RunNextFrame(add)); }}),
    testing::CaseName());

} // namespace
} // namespace engine
