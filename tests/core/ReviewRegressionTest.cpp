#include "engine/core/World.h"
#include "tests/core/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace engine {
namespace {

using testing::HookLog;
using testing::HookRecorder;
using testing::Of;
using testing::Only;

// ---- World::Current after worlds end in any order

TEST(WorldCurrentTest, NamesTheNewestLiveWorldWhateverOrderWorldsEndIn) {
    World* before = World::CurrentOrNull();
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    auto third = std::make_unique<World>();
    second.reset(); // from the middle
    EXPECT_EQ(World::CurrentOrNull(), third.get());
    first.reset(); // the oldest, while a newer one lives
    EXPECT_EQ(World::CurrentOrNull(), third.get());
    third.reset();
    EXPECT_EQ(World::CurrentOrNull(), before);

    // A game restarted by replacing its world: the new world is built before the old one ends.
    auto game = std::make_unique<World>();
    game = std::make_unique<World>();
    EXPECT_EQ(World::CurrentOrNull(), game.get());
    game.reset();
    EXPECT_EQ(World::CurrentOrNull(), before);
}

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

// ---- unloading a scene takes everything that is in it when the frame ends

struct LeftoverCase {
    const char* name;
    bool createdInActive; // a root created in the unloading active scene, else a child detached to the root
};
void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }

class UnloadLeftoverTest : public testing::WorldFixture, public ::testing::WithParamInterface<LeftoverCase> {
protected:
    void SetUp() override {
        world.scenes().Register("main", [this](World& w, Scene&) { Record(w.CreateEntity("Main"), "Main"); });
        world.scenes().Register("Level", [this](World& w, Scene&) {
            Entity& root = w.CreateEntity("LevelRoot");
            Record(w.CreateEntity("LevelChild", &root.transform()), "LevelChild");
        });
        world.scenes().LoadScene("main");
        world.scenes().LoadScene("Level", LoadSceneMode::additive);
    }
};

TEST_P(UnloadLeftoverTest, AnEntityThatJoinsTheSceneAfterTheUnloadIsAskedGoesToo) {
    Step();
    Entity* subject = nullptr;
    if (GetParam().createdInActive) {
        world.scenes().UnloadSceneAsync("main");
        subject = &Record(world.CreateEntity("Late"), "Late").entity();
    } else {
        world.scenes().UnloadSceneAsync("Level");
        subject = &world.FindEntity("LevelRoot")->transform().Find("LevelChild")->entity();
        subject->transform().SetParent(nullptr);
    }
    Ref<Entity> ref(subject);
    Step();

    EXPECT_FALSE(ref);
    EXPECT_EQ(world.scenes().sceneCount(), 1);
    for (const auto& entity : world.Entities()) {
        SCOPED_TRACE(entity->name());
        EXPECT_NE(entity->scene(), nullptr);
        if (entity->scene()) {
            EXPECT_TRUE(entity->scene()->isLoaded());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SceneLoad, UnloadLeftoverTest,
                         ::testing::Values(LeftoverCase{"RootCreatedInTheActiveScene", true},
                                           LeftoverCase{"ChildDetachedToTheRoot", false}),
                         testing::CaseName());

} // namespace
} // namespace engine
