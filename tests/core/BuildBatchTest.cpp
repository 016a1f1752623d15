/*
 * Checks when Awake and OnEnable run for entities that are built together by a scene builder, a
 * template or a copy. The recorders that Record attaches write each hook call into the fixture's
 * log, and the tests compare that log with the exact order expected. The rule throughout is that
 * the outermost build finishes first, and then the entities wake in creation order, each getting
 * Awake and OnEnable before the next one's turn. Entities that are inactive, themselves or through
 * a parent, wait until they are activated.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "tests/core/WorldFixture.h"
#include "tests/math/MathExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace engine {
namespace {

using testing::HookLog;
using testing::HookRecorder;
using testing::Without;

// Carries no behaviour; it only gives FindObjectOfType something to look for.
class Marker : public Component {};

// The log of one "Prefabs/Thing" waking up: the root gets both of its hooks before the child gets
// its first.
const HookLog thingAwakes{"Thing.Awake", "Thing.OnEnable", "Child.Awake", "Child.OnEnable"};

class BuildBatchTest : public testing::WorldFixture {
protected:
    // "Prefabs/Thing": a root "Thing" with a child "Child" holding a Marker, both recorded.
    void RegisterThing() {
        // The builder runs anew for each Instantiate, so every Thing writes the same names into
        // the same log. Tests that count on one Thing therefore clear the log before building the
        // next.
        world.templates().Register("Prefabs/Thing", [this](World& w, Transform* parent) -> Entity& {
            Entity& root = w.CreateEntity("Thing", parent);
            Record(root, "Thing");
            Entity& child = w.CreateEntity("Child", &root.transform());
            Record(child, "Child");
            child.AddComponent<Marker>();
            return root;
        });
    }
};

// ---- scene builders: every entity first, then Awake/OnEnable in creation order

struct SceneLoadCase {
    const char* name;
    bool async;
};
// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct as raw bytes.
void PrintTo(const SceneLoadCase& c, std::ostream* os) { *os << c.name; }

// The base is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SceneBatchTest : public BuildBatchTest, public ::testing::WithParamInterface<SceneLoadCase> {};

TEST_P(SceneBatchTest, AwakeRunsAfterTheWholeSceneExists) {
    Marker* foundFromAwake = nullptr;
    world.scenes().Register("Level", [this, &foundFromAwake](World& w, Scene&) {
        HookRecorder& first = Record(w.CreateEntity("First"), "First");
        // Set after the recorder has been attached, which works only because Awake waits for the
        // builder to end. If Awake ran at once, the callback would come too late and the pointer
        // would stay null.
        first.onAwake = [this, &foundFromAwake] { foundFromAwake = world.FindObjectOfType<Marker>(); };
        Entity& second = w.CreateEntity("Second");
        Record(second, "Second");
        second.AddComponent<Marker>();
        Record(w.CreateEntity("Third", &second.transform()), "Third");
        log.push_back("Builder.End");
    });

    // The async load only queues the scene: nothing is logged until the next step builds it. The
    // plain load has built and woken the scene by the time it returns.
    if (GetParam().async) {
        world.scenes().LoadSceneAsync("Level");
        EXPECT_TRUE(log.empty());
        Step();
    } else {
        world.scenes().LoadScene("Level");
    }

    // The async case also runs a frame, which may add Start and Update lines. Dropping these lets
    // both cases share one list.
    EXPECT_EQ(Without(log, {"Start", "Update", "LateUpdate"}),
              (HookLog{"Builder.End", "First.Awake", "First.OnEnable", "Second.Awake", "Second.OnEnable",
                       "Third.Awake", "Third.OnEnable"}));
    ASSERT_NE(foundFromAwake, nullptr);
    // The Marker sits on an entity created after First, so First's Awake could find it only if the
    // whole scene was there already.
    EXPECT_EQ(&foundFromAwake->entity(), world.FindEntity("Second"));
}

INSTANTIATE_TEST_SUITE_P(BuildBatch, SceneBatchTest,
                         ::testing::Values(SceneLoadCase{"LoadScene", false},
                                           SceneLoadCase{"LoadSceneAsync", true}),
                         testing::CaseName());

// ---- templates

TEST_F(BuildBatchTest, InstantiateAwakesTheNewSubtreeBeforeReturning) {
    RegisterThing();
    world.templates().Register("Prefabs/Loose", [this](World& w, Transform*) -> Entity& {
        Entity& loose = w.CreateEntity("Loose"); // ignores the parent it is given
        Record(loose, "Loose");
        return loose;
    });
    Entity& holder = world.CreateEntity("Holder");

    Entity* thing = world.Instantiate("Prefabs/Thing", &holder.transform());
    ASSERT_NE(thing, nullptr);
    // No step has run yet, so the hooks must have been called inside Instantiate.
    EXPECT_EQ(log, thingAwakes);
    EXPECT_EQ(thing->transform().parent(), &holder.transform());
    EXPECT_EQ(thing->templatePath(), "Prefabs/Thing");
    EXPECT_NE(thing->transform().Find("Child"), nullptr);

    log.clear();
    Entity* loose = world.Instantiate("Prefabs/Loose", &holder.transform());
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(log, (HookLog{"Loose.Awake", "Loose.OnEnable"}));
    // Instantiate sets the parent itself, so a builder that ignores its parent argument still ends
    // up in the right place.
    EXPECT_EQ(loose->transform().parent(), &holder.transform());
}

TEST_F(BuildBatchTest, TemplateAwakeFindsObjectsBuiltLaterInTheSameTemplate) {
    Marker* found = nullptr;
    world.templates().Register("Prefabs/Pair", [this, &found](World& w, Transform* parent) -> Entity& {
        Entity& root = w.CreateEntity("Pair", parent);
        // Runs when the root wakes. "Late" is created on the next line, so a Marker is found only
        // if waking waits for the builder to return.
        Record(root, "Pair").onAwake = [this, &found] { found = world.FindObjectOfType<Marker>(); };
        w.CreateEntity("Late", &root.transform()).AddComponent<Marker>();
        return root;
    });
    world.Instantiate("Prefabs/Pair");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->entity().name(), "Late");
}

TEST_F(BuildBatchTest, InstantiatedUnderAnInactiveParentAwakesWhenActivated) {
    RegisterThing();
    Entity& holder = world.CreateEntity("Holder");
    holder.SetActive(false);
    Entity* thing = world.Instantiate("Prefabs/Thing", &holder.transform());
    ASSERT_NE(thing, nullptr);
    // A whole frame passes to show that the hooks wait for activation and not merely for the next
    // step.
    Step();
    EXPECT_TRUE(log.empty());
    holder.SetActive(true);
    // Activating the holder wakes everything below it at once, in the same order as an ordinary
    // build.
    EXPECT_EQ(log, thingAwakes);
}

TEST_F(BuildBatchTest, InstantiateInsideASceneBuilderWaitsForTheSceneBuild) {
    RegisterThing();
    Entity* thing = nullptr;
    world.scenes().Register("Level", [this, &thing](World& w, Scene&) {
        Record(w.CreateEntity("Before"), "Before");
        // The nested call returns the finished entity, but its hooks join the scene's batch
        // instead of running here.
        thing = w.Instantiate("Prefabs/Thing");
        log.push_back("Builder.AfterInstantiate");
        Record(w.CreateEntity("After"), "After");
    });

    Scene* level = world.scenes().LoadScene("Level");

    // Thing wakes between Before and After, at its place in creation order, although its own build
    // ended long before the scene's did.
    EXPECT_EQ(log,
              (HookLog{"Builder.AfterInstantiate", "Before.Awake", "Before.OnEnable", "Thing.Awake",
                       "Thing.OnEnable", "Child.Awake", "Child.OnEnable", "After.Awake", "After.OnEnable"}));
    ASSERT_NE(thing, nullptr);
    // No parent was given, so the entity belongs to the scene being built.
    EXPECT_EQ(thing->scene(), level);
}

// ---- copies of an entity built from a template

struct CopyCase {
    const char* name;
    bool sourceActive;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyTest : public BuildBatchTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTest, CopyIsBuiltByTheSameBuilderWithTheSourcesPlacementAndActiveFlag) {
    const bool active = GetParam().sourceActive;
    RegisterThing();
    Entity& holder = world.CreateEntity("Holder");
    Entity& other = world.CreateEntity("Other");
    other.transform().SetPosition({100.0f, 0.0f, 0.0f});
    Entity* source = world.Instantiate("Prefabs/Thing", &holder.transform());
    ASSERT_NE(source, nullptr);
    // A name that differs from the builder's "Thing" shows that the copy takes the source's
    // present name and not the template's.
    source->SetName("Thing7");
    const Quaternion turned = QuaternionMath::Euler(0.0f, 90.0f, 0.0f);
    source->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    source->transform().SetLocalRotation(turned);
    source->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    source->SetActive(active);
    // Drops the hooks of the source's own build and of the SetActive call above, so that what
    // follows belongs to the copy alone.
    log.clear();

    Entity* copy = world.Instantiate(*source, &other.transform());

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->name(), "Thing7");
    EXPECT_EQ(copy->templatePath(), "Prefabs/Thing");
    EXPECT_EQ(copy->transform().parent(), &other.transform());
    EXPECT_TRUE(testing::VectorsNear(copy->transform().localPosition(), {1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(testing::SameRotation(copy->transform().localRotation(), turned));
    EXPECT_TRUE(testing::VectorsNear(copy->transform().localScale(), {2.0f, 2.0f, 2.0f}));
    // The copy keeps the source's local placement under its new parent, so its world x is 100 + 1
    // = 101; it does not stay where the source stands.
    EXPECT_TRUE(testing::VectorsNear(copy->transform().position(), {101.0f, 2.0f, 3.0f}));
    EXPECT_NE(copy->transform().Find("Child"), nullptr);
    EXPECT_EQ(copy->activeSelf(), active);
    if (active) {
        EXPECT_EQ(log, thingAwakes);
    } else {
        // A copy of an inactive source stays asleep, and its first activation then runs the full
        // set of hooks.
        EXPECT_TRUE(log.empty());
        copy->SetActive(true);
        EXPECT_EQ(log, thingAwakes);
    }

    // The copy remembers its template path, so it can be a source in its turn.
    Entity* copyOfCopy = world.Instantiate(*copy);
    ASSERT_NE(copyOfCopy, nullptr);
    EXPECT_EQ(copyOfCopy->templatePath(), "Prefabs/Thing");
}

INSTANTIATE_TEST_SUITE_P(BuildBatch, CopyTest,
                         ::testing::Values(CopyCase{"ActiveSource", true}, CopyCase{"InactiveSource", false}),
                         testing::CaseName());

TEST_F(BuildBatchTest, WhatCannotBeBuiltLogsAnErrorAndGivesNull) {
    RegisterThing();
    Entity& plain = world.CreateEntity("Plain");
    Entity* thing = world.Instantiate("Prefabs/Thing");
    ASSERT_NE(thing, nullptr);
    // Only the root that a template returns carries the template's path, so a child of it cannot
    // be copied by itself.
    Entity& child = thing->transform().Find("Child")->entity();
    struct Case {
        const char* name;
        std::function<Entity*()> build;
        const char* error;
    };
    // The calls are wrapped in lambdas so that each runs inside the loop, while that case's
    // LogCapture is listening.
    const Case cases[] = {
        {"entity not built from a template", [&] { return world.Instantiate(plain); },
         "Entity \"Plain\" was not built from a template; it cannot be copied"},
        {"child of a template entity", [&] { return world.Instantiate(child); },
         "Entity \"Child\" was not built from a template; it cannot be copied"},
        {"unknown template path", [&] { return world.Instantiate("Prefabs/Missing"); },
         "Template \"Prefabs/Missing\" is not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        const int entitiesBefore = world.EntityCount();
        EXPECT_EQ(c.build(), nullptr);
        // Looking for the error also marks it as expected; an error line that no capture looked
        // for would fail the test.
        EXPECT_TRUE(capture.ContainsError(c.error));
        // A refused build must leave nothing half made behind in the world.
        EXPECT_EQ(world.EntityCount(), entitiesBefore);
    }
}

} // namespace
} // namespace engine
