/*
 * Schedules named callbacks on components and checks the frame in which each fires, and which ones
 * a cancel or the end of their owner removes. The callbacks note a label and the current frame in
 * one shared list, which is compared whole after the world has been stepped, so order and number
 * of calls are checked too.
 */
#include "engine/core/World.h"
#include "tests/core/WorldFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace engine {
namespace {

using testing::HookLog;

class CallHost : public Component {};

// Fired calls write "what@frame" to `notes`.
class TimedCallTest : public testing::WorldFixture {
protected:
    // Frame() is read when the callback fires, not when it is made, so the note holds the firing
    // frame.
    std::function<void()> Noting(const std::string& what) {
        return [this, what] { notes.push_back(what + "@" + std::to_string(Frame())); };
    }

    HookLog notes;
    Entity& owner = world.CreateEntity("Owner");
    CallHost& host = owner.AddComponent<CallHost>();
};

struct DelayCase {
    const char* name;
    float delay;
    float timeScale;
    int fireFrame; // 0: never
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class InvokeDelayTest : public TimedCallTest, public ::testing::WithParamInterface<DelayCase> {};

// The firing frame is delay * 60 / timeScale, but at least 1: 0.5 s at half speed gives 60. At
// scale 0 the delay never ends and the call stays pending.
TEST_P(InvokeDelayTest, FiresInTheFrameItsDelayEndsOnGameTime) {
    const DelayCase& c = GetParam();
    world.clock().SetTimeScale(c.timeScale);
    host.Invoke("Go", Noting("Go"), c.delay);
    EXPECT_TRUE(host.IsInvoking("Go"));
    Step(120);
    EXPECT_EQ(notes, c.fireFrame ? HookLog{"Go@" + std::to_string(c.fireFrame)} : HookLog());
    EXPECT_EQ(host.IsInvoking("Go"), c.fireFrame == 0);
}

INSTANTIATE_TEST_SUITE_P(
    TimedCall, InvokeDelayTest,
    ::testing::Values(DelayCase{"HalfASecond", 0.5f, 1.0f, 30}, DelayCase{"ATenth", 0.1f, 1.0f, 6},
                      DelayCase{"OneFrame", 1.0f / 60.0f, 1.0f, 1}, DelayCase{"Zero", 0.0f, 1.0f, 1},
                      DelayCase{"AtHalfSpeed", 0.5f, 0.5f, 60}, DelayCase{"FrozenTime", 0.5f, 0.0f, 0}),
    testing::CaseName());

// A repeated name does not replace the earlier call. Calls due together fire in the order they
// were added: a before d, b before c.
TEST_F(TimedCallTest, EveryPendingCallOfANameFires) {
    host.Invoke("Spawn", Noting("a"), 0.1f);
    host.Invoke("Spawn", Noting("b"), 0.2f);
    host.Invoke("Spawn", Noting("c"), 0.2f);
    host.Invoke("Spawn", Noting("d"), 0.1f);
    Step(6);
    EXPECT_EQ(notes, (HookLog{"a@6", "d@6"}));
    EXPECT_TRUE(host.IsInvoking("Spawn"));
    Step(6);
    EXPECT_EQ(notes, (HookLog{"a@6", "d@6", "b@12", "c@12"}));
    EXPECT_FALSE(host.IsInvoking("Spawn"));
}

TEST_F(TimedCallTest, CancelInvokeDropsEveryCallOfThatNameOnThatComponent) {
    CallHost& other = world.CreateEntity("Other").AddComponent<CallHost>();
    host.Invoke("Spawn", Noting("spawn1"), 0.1f);
    host.Invoke("Spawn", Noting("spawn2"), 0.3f);
    host.Invoke("Other", Noting("other"), 0.2f);
    other.Invoke("Spawn", Noting("elsewhere"), 0.1f);

    host.CancelInvoke("Spawn");

    EXPECT_FALSE(host.IsInvoking("Spawn"));
    EXPECT_TRUE(host.IsInvoking("Other"));
    EXPECT_TRUE(other.IsInvoking("Spawn"));
    Step(30);
    EXPECT_EQ(notes, (HookLog{"elsewhere@6", "other@12"}));

    notes.clear();
    host.Invoke("A", Noting("a"), 0.1f);
    host.Invoke("B", Noting("b"), 0.1f);
    // Without a name, the pending calls of the component are dropped whatever they are called.
    host.CancelInvoke();
    Step(30);
    EXPECT_TRUE(notes.empty());
}

TEST_F(TimedCallTest, ACallMayCancelAnotherDueInTheSameFrame) {
    // Both are due in frame 6. "First" was added earlier, so it runs first and removes "Second"
    // before its turn.
    host.Invoke(
        "First", [this] { host.CancelInvoke("Second"); }, 0.1f);
    host.Invoke("Second", Noting("second"), 0.1f);
    Step(30);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(host.IsInvoking("Second"));
}

TEST_F(TimedCallTest, AnInvokeMadeInsideAFiredCallWaitsForTheNextFrame) {
    int fired = 0;
    // The callback refers to itself by reference, so the variable has to live until the last call
    // in frame 3.
    std::function<void()> again = [&] {
        Noting("again")();
        if (++fired < 3) host.Invoke("Again", again, 0.0f);
    };
    host.Invoke("Again", again, 0.0f);
    Step(6);
    EXPECT_EQ(notes, (HookLog{"again@1", "again@2", "again@3"}));
}

// An owner can go with its entity, with its parent entity, or as a single component while another
// on the same entity stays.
TEST_F(TimedCallTest, CallsOfADestroyedOwnerNeverFire) {
    Entity& parent = world.CreateEntity("Parent");
    CallHost& child = world.CreateEntity("Child", &parent.transform()).AddComponent<CallHost>();
    CallHost& kept = world.CreateEntity("Kept").AddComponent<CallHost>();
    CallHost& removed = kept.entity().AddComponent<CallHost>();
    host.Invoke("Go", Noting("entity"), 0.5f);
    child.Invoke("Go", Noting("parent"), 0.5f);
    removed.Invoke("Go", Noting("component"), 0.5f);
    kept.Invoke("Go", Noting("kept"), 0.5f);
    Step();

    world.Destroy(&owner);
    world.Destroy(&parent);
    world.Destroy(&removed);
    Step(60);

    EXPECT_EQ(notes, (HookLog{"kept@30"}));
    // Cancelled calls must be removed from the pending list, not just skipped when due.
    EXPECT_EQ(world.timedCalls().PendingCount(), 0);
}

} // namespace
} // namespace engine
