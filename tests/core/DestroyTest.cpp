/*
 * Pins down how World::Destroy works: a request is queued, and the hooks and the freeing come at
 * the end of the next Step. The tests build recorded entities, usually run one Step and clear the
 * log so that creation hooks are out of the way, then destroy something and read the log. Refs
 * show when an object is gone, since they turn false once it is freed. Later tests ask repeatedly,
 * from inside OnDestroy, and in the middle of the Update pass.
 */
#include "engine/core/World.h"
#include "tests/core/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace engine {
namespace {

using testing::HookLog;
using testing::HookRecorder;
using testing::Of;
using testing::Only;

class DestroyTest : public testing::WorldFixture {};

TEST_F(DestroyTest, DestroyWaitsForTheEndOfTheFrame) {
    HookRecorder& a = MakeRecorded("A");
    HookRecorder& b = MakeRecorded("B");
    Ref<Entity> entity(b.entity());
    Ref<Transform> transform(b.transform());
    Ref<HookRecorder> component(b);
    // Gets Start out of the way, so the next frame logs nothing but the per-frame hooks and the
    // end of B.
    Step();
    bool aliveInLateUpdate = false;
    a.onUpdate = [&] {
        world.Destroy(&b.entity());
        // The action clears itself while it runs. That works because HookRecorder calls a copy of
        // the stored function.
        a.onUpdate = nullptr;
    };
    // Looks at the refs late in the same frame, after A's Update has asked for the destruction.
    a.onLateUpdate = [&] { aliveInLateUpdate = entity && transform && component; };
    log.clear();

    Step();

    EXPECT_TRUE(aliveInLateUpdate);
    // B still gets its Update and LateUpdate in the frame in which it was destroyed; OnDisable and
    // OnDestroy come after all LateUpdates.
    EXPECT_EQ(
        log, (HookLog{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(entity);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(component);
    EXPECT_EQ(world.FindEntity("B"), nullptr);
}

TEST_F(DestroyTest, RefsReadNullOnlyAfterTheNextStep) {
    HookRecorder& a = MakeRecorded("A");
    Ref<Entity> entity(a.entity());
    world.Destroy(&a.entity());
    // Outside a frame, too, the request alone changes nothing: the ref still holds and the log has
    // just the creation hooks.
    EXPECT_TRUE(entity);
    EXPECT_TRUE(log == (HookLog{"A.Awake", "A.OnEnable"}));
    Step();
    EXPECT_FALSE(entity);
    EXPECT_EQ(Only(log, {"OnDisable", "OnDestroy"}), (HookLog{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(DestroyTest, ChildrenGoWithTheirParent) {
    HookRecorder& p = MakeRecorded("P");
    HookRecorder& c = MakeRecorded("C", &p.transform());
    HookRecorder& g = MakeRecorded("G", &c.transform());
    // A root entity outside the destroyed tree, to show that nothing else is taken along.
    HookRecorder& sibling = MakeRecorded("S");
    Ref<Entity> child(c.entity());
    Ref<Entity> grandchild(g.entity());
    Step();
    log.clear();

    world.Destroy(&p.entity());
    Step();

    // Each hook is checked in a list of its own. That fixes parent before child within a hook, but
    // leaves open how OnDisable and OnDestroy interleave between the entities.
    EXPECT_EQ(Only(log, {"OnDisable"}), (HookLog{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    EXPECT_EQ(Only(log, {"OnDestroy"}), (HookLog{"P.OnDestroy", "C.OnDestroy", "G.OnDestroy"}));
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(Of(log, "S"), (HookLog{"S.Update", "S.LateUpdate"}));
    EXPECT_EQ(world.EntityCount(), 1);
    EXPECT_EQ(&world.Entities().front()->transform(), &sibling.transform());
}

TEST_F(DestroyTest, DestroyingAChildLeavesTheParentAndItsOtherChildren) {
    HookRecorder& p = MakeRecorded("P");
    HookRecorder& first = MakeRecorded("First", &p.transform());
    MakeRecorded("Second", &p.transform());
    world.Destroy(&first.entity());
    Step();
    // An ASSERT, because the next line reads child 0 and needs it to exist.
    ASSERT_EQ(p.transform().childCount(), 1);
    EXPECT_EQ(p.transform().GetChild(0)->entity().name(), "Second");
    EXPECT_EQ(Only(log, {"OnDestroy"}), (HookLog{"First.OnDestroy"}));
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsEntity) {
    HookRecorder& a = MakeRecorded("A");
    // A second recorder on the same entity. It has the same type as the destroyed one, so the test
    // also shows that one component is removed and not all of that type.
    HookRecorder& other = Record(a.entity(), "Other");
    Ref<HookRecorder> ref(a);
    Step();
    log.clear();
    world.Destroy(&a);
    Step();
    EXPECT_EQ(log, (HookLog{"A.Update", "Other.Update", "A.LateUpdate", "Other.LateUpdate", "A.OnDisable",
                            "A.OnDestroy"}));
    EXPECT_FALSE(ref);
    // With A gone, the search by type reaches the recorder that remains.
    EXPECT_EQ(other.entity().GetComponent<HookRecorder>(), &other);
    log.clear();
    Step();
    EXPECT_EQ(log, (HookLog{"Other.Update", "Other.LateUpdate"}));
}

// ---- asking twice, or for overlapping things, runs each hook once

struct Pair {
    // Hands a RepeatCase what it may destroy. The references end with the objects, so they must
    // not be used once a Step has freed them.
    World& world;
    HookRecorder& parent; // "P"
    HookRecorder& child;  // "C", under P
};

struct RepeatCase {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to; whatever a case needs
    // has to come through Pair.
    void (*destroy)(Pair&);
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class RepeatedDestroyTest : public testing::WorldFixture, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedDestroyTest, HooksRunOnce) {
    HookRecorder& p = MakeRecorded("P");
    HookRecorder& c = MakeRecorded("C", &p.transform());
    Ref<Entity> parent(p.entity());
    Ref<Entity> child(c.entity());
    // Has to stay alive through the Steps below: one case stores an onDestroy action that refers
    // to it and runs during the frame.
    Pair pair{world, p, c};
    Step();
    log.clear();

    GetParam().destroy(pair);
    // One frame carries out the destruction; the second would reveal a leftover request that ran
    // the hooks again.
    Step(2);

    // Which of the two goes first depends on the order of the requests; each goes once.
    HookLog ended = Only(log, {"OnDisable", "OnDestroy"});
    // Sorting removes the dependence on request order. OnDestroy then stands before OnDisable,
    // simply because "e" sorts before "i".
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, (HookLog{"C.OnDestroy", "C.OnDisable", "P.OnDestroy", "P.OnDisable"}));
    // The sort has hidden the order of the hooks, so it is checked here for the child on the
    // unsorted log.
    EXPECT_EQ(Only(Of(log, "C"), {"OnDisable", "OnDestroy"}), (HookLog{"C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_EQ(world.EntityCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Destroy, RepeatedDestroyTest,
                         ::testing::Values(RepeatCase{"SameEntityTwice",
                                                      [](Pair& s) {
                                                          s.world.Destroy(&s.parent.entity());
                                                          s.world.Destroy(&s.parent.entity());
                                                      }},
                                           RepeatCase{"EntityThenItsComponent",
                                                      [](Pair& s) {
                                                          // The entity request already covers this component,
                                                          // so the second request must add no hooks.
                                                          s.world.Destroy(&s.parent.entity());
                                                          s.world.Destroy(&s.parent);
                                                      }},
                                           RepeatCase{"ComponentThenItsEntity",
                                                      [](Pair& s) {
                                                          // The reverse overlap: the component is queued by
                                                          // itself first, and the entity that owns it follows.
                                                          s.world.Destroy(&s.parent);
                                                          s.world.Destroy(&s.parent.entity());
                                                      }},
                                           RepeatCase{"ParentThenChild",
                                                      [](Pair& s) {
                                                          s.world.Destroy(&s.parent.entity());
                                                          s.world.Destroy(&s.child.entity());
                                                      }},
                                           RepeatCase{"ChildThenParent",
                                                      [](Pair& s) {
                                                          s.world.Destroy(&s.child.entity());
                                                          s.world.Destroy(&s.parent.entity());
                                                      }},
                                           RepeatCase{"ChildComponentThenParent",
                                                      [](Pair& s) {
                                                          // Reaches the same child by two routes, once as a
                                                          // component and once through the parent of its
                                                          // entity.
                                                          s.world.Destroy(&s.child);
                                                          s.world.Destroy(&s.parent.entity());
                                                      }},
                                           RepeatCase{"AgainFromItsOwnOnDestroy",
                                                      [](Pair& s) {
                                                          // These requests arrive while the parent is already
                                                          // being destroyed. They name the parent again, its
                                                          // child and the child's component, and none of them
                                                          // may run a hook a second time.
                                                          s.parent.onDestroy = [&s] {
                                                              s.world.Destroy(&s.parent.entity());
                                                              s.world.Destroy(&s.child.entity());
                                                              s.world.Destroy(&s.child);
                                                          };
                                                          s.world.Destroy(&s.parent.entity());
                                                      }}),
                         testing::CaseName());

// Each OnDestroy asks for the next destruction: A for B, B for C, and C for the component D. A
// single Step must work through the whole chain, including requests added while it is running.
TEST_F(DestroyTest, OnDestroyMayDestroyMore) {
    HookRecorder& a = MakeRecorded("A");
    HookRecorder& b = MakeRecorded("B");
    HookRecorder& c = MakeRecorded("C");
    HookRecorder& d = MakeRecorded("D");
    Ref<Entity> refs[] = {Ref<Entity>(a.entity()), Ref<Entity>(b.entity()), Ref<Entity>(c.entity())};
    Ref<HookRecorder> component(d);
    a.onDestroy = [&] { world.Destroy(&b.entity()); };
    b.onDestroy = [&] { world.Destroy(&c.entity()); };
    c.onDestroy = [&] { world.Destroy(&d); };
    world.Destroy(&a.entity());

    Step();

    EXPECT_EQ(Only(log, {"OnDestroy"}),
              (HookLog{"A.OnDestroy", "B.OnDestroy", "C.OnDestroy", "D.OnDestroy"}));
    for (const auto& ref : refs) EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    EXPECT_EQ(world.EntityCount(), 1); // D's entity stays
}

// Every component destroys its neighbours (and one itself) while the Update pass walks them,
// and one creates a new entity; the pass must neither skip nor revisit anyone.
TEST_F(DestroyTest, DestroyingDuringTheUpdatePassIsSafe) {
    // The recorders form a ring. Number 0 destroys the entity of 1 and the component of 7, since
    // (0 + 8 - 1) % 8 is 7; adding count keeps the index from going below zero.
    constexpr int count = 8;
    std::vector<HookRecorder*> recorders;
    std::vector<Ref<Entity>> refs;
    for (int i = 0; i < count; ++i) {
        recorders.push_back(&MakeRecorded("R" + std::to_string(i)));
        refs.emplace_back(recorders.back()->entity());
    }
    Step();
    for (int i = 0; i < count; ++i) {
        recorders[i]->onUpdate = [&, i] {
            // By the time later recorders run, earlier ones have asked for their destruction. The
            // raw pointers stay usable because nothing is freed before the end of the frame.
            world.Destroy(&recorders[(i + 1) % count]->entity());
            world.Destroy(recorders[(i + count - 1) % count]);
            if (i == 3) world.Destroy(&recorders[i]->entity());
            if (i == 5) MakeRecorded("Newcomer");
            recorders[i]->onUpdate = nullptr;
        };
    }
    log.clear();

    Step();

    HookLog updates = Only(log, {"Update"});
    // Exactly eight updates also means that Newcomer, created by number 5 during the pass, gets no
    // Update in this frame. The ASSERT guards the indexing that follows.
    ASSERT_EQ(updates.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(updates[i], "R" + std::to_string(i) + ".Update");
    // Each recorder was asked for at least twice, through its entity by one neighbour and as a
    // component by the other, yet there are just eight OnDestroy entries.
    EXPECT_EQ(Only(log, {"OnDestroy"}).size(), static_cast<size_t>(count));
    for (const auto& ref : refs) EXPECT_FALSE(ref);
    ASSERT_NE(world.FindEntity("Newcomer"), nullptr);
    log.clear();
    Step();
    // The entity created during the pass gets its Start in the following frame, ahead of its first
    // Update.
    EXPECT_EQ(log, (HookLog{"Newcomer.Start", "Newcomer.Update", "Newcomer.LateUpdate"}));
}

} // namespace
} // namespace engine
