#include "engine/core/World.h"
#include "tests/core/WorldFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace engine {
namespace {

using testing::HookLog;
using testing::HookRecorder;
using testing::Of;
using testing::Only;

// ---- hooks that switch or move their own entity while the hierarchy is being refreshed

class HookReentryTest : public testing::WorldFixture {};

struct MoveOutCase {
    const char* name;
    bool activating; // the move happens in OnEnable of an activation, else in OnDisable of a deactivation
};
void PrintTo(const MoveOutCase& c, std::ostream* os) { *os << c.name; }

class MoveOutTest : public HookReentryTest, public ::testing::WithParamInterface<MoveOutCase> {};

TEST_P(MoveOutTest, AChildLeavingInItsHookDoesNotHideItsSiblingFromTheSwitch) {
    const bool activating = GetParam().activating;
    Entity& parent = world.CreateEntity("Parent");
    HookRecorder& first = MakeRecorded("First", &parent.transform());
    Entity& second = MakeRecorded("Second", &parent.transform()).entity();
    if (activating) parent.SetActive(false);
    auto leave = [&first] { first.transform().SetParent(nullptr); };
    (activating ? first.onEnable : first.onDisable) = leave;
    log.clear();

    parent.SetActive(activating);

    EXPECT_EQ(second.activeInHierarchy(), activating);
    EXPECT_EQ(Only(Of(log, "Second"), {"OnEnable", "OnDisable"}),
              (HookLog{activating ? "Second.OnEnable" : "Second.OnDisable"}));
    EXPECT_TRUE(first.entity().activeInHierarchy()); // a root now, active by itself
}

INSTANTIATE_TEST_SUITE_P(HookReentry, MoveOutTest,
                         ::testing::Values(MoveOutCase{"InOnDisable", false},
                                           MoveOutCase{"InOnEnable", true}),
                         testing::CaseName());

TEST_F(HookReentryTest, ReactivatingFromOnDisableLeavesEveryComponentEnabledAndItsRoutineRunning) {
    Entity& entity = world.CreateEntity("E");
    HookRecorder& a = Record(entity, "A");
    Record(entity, "B");
    Step();
    RoutineId restarted = 0;
    bool once = true;
    a.onDisable = [&] {
        if (std::exchange(once, false)) entity.SetActive(true);
    };
    a.onEnable = [&] { restarted = a.StartRoutine(testing::TickEveryFrame(a)); };
    log.clear();

    entity.SetActive(false);

    ASSERT_TRUE(entity.activeInHierarchy());
    // Whatever was switched off on the way was switched on again: the last enable hook of each is OnEnable.
    for (const char* label : {"A", "B"}) {
        SCOPED_TRACE(label);
        HookLog hooks = Only(Of(log, label), {"OnEnable", "OnDisable"});
        EXPECT_TRUE(hooks.empty() || hooks.back() == std::string(label) + ".OnEnable");
    }
    EXPECT_NE(restarted, 0u);
    EXPECT_TRUE(world.routines().IsRunning(restarted));
    a.onDisable = a.onEnable = nullptr; // they see locals of this test; the world's teardown outlives them
}

// ---- entities attached to a dying parent while its leaving hooks run

struct DyingParentCase {
    const char* name;
    bool createNew; // created under the parent, else an existing entity moved under it
};
void PrintTo(const DyingParentCase& c, std::ostream* os) { *os << c.name; }

class DyingParentTest : public testing::WorldFixture,
                        public ::testing::WithParamInterface<DyingParentCase> {};

TEST_P(DyingParentTest, WhatIsAttachedInOnDestroyGoesWithTheParent) {
    HookRecorder& parent = MakeRecorded("Parent");
    HookRecorder& visitor = MakeRecorded("Visitor");
    Ref<Entity> attached;
    parent.onDestroy = [&] {
        Transform* under = &parent.transform();
        if (GetParam().createNew) {
            attached = Record(world.CreateEntity("Spawned", under), "Spawned").entity();
        } else {
            visitor.transform().SetParent(under);
            attached = visitor.entity();
        }
    };
    Step();
    world.Destroy(&parent.entity());
    Step();

    EXPECT_FALSE(attached);
    if (!GetParam().createNew) {
        EXPECT_EQ(Only(Of(log, "Visitor"), {"OnDisable", "OnDestroy"}),
                  (HookLog{"Visitor.OnDisable", "Visitor.OnDestroy"}));
    }
    Step(2);
}

INSTANTIATE_TEST_SUITE_P(Destroy, DyingParentTest,
                         ::testing::Values(DyingParentCase{"CreatedUnderIt", true},
                                           DyingParentCase{"MovedUnderIt", false}),
                         testing::CaseName());

TEST_F(HookReentryTest, AComponentAddedToAnEntityAlreadyDestroyedInThisPassGoesWithIt) {
    HookRecorder& first = MakeRecorded("First");
    HookRecorder& second = MakeRecorded("Second");
    Step();
    second.onDestroy = [&] { Record(first.entity(), "Late"); };
    world.Destroy(&first.entity());
    world.Destroy(&second.entity());
    Step(3); // the late component must not stay on the update list once its entity is freed
    EXPECT_TRUE(Of(log, "Late").empty());
}

} // namespace
} // namespace engine
