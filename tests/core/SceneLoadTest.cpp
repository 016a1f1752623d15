/*
 * Checks how scenes load and unload across frames, and which entities leave with an unloaded
 * scene. Builders registered under a name fill the scenes with recorded entities, whose hooks land
 * in the fixture's shared log. Tests issue a request, often from inside Main's Update, step the
 * world, and then compare the log, the scene count and Ref handles that turn false once their
 * target is destroyed. The parameterized tests at the end move or create entities around an unload
 * to show that the scene of an entity's root decides its fate.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/core/WorldFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace engine {
namespace {

using testing::HookLog;
using testing::HookRecorder;
using testing::Of;
using testing::Only;

// "main" holds "Main"; "Level" holds "LevelRoot" with a child "LevelChild".
class SceneLoadTest : public testing::WorldFixture {
protected:
    // Registering "Level" does not load it, so each test chooses when and how it appears.
    // LoadScene runs its builder before returning, which is why Main can be looked up right after
    // it without stepping a frame.
    void SetUp() override {
        world.scenes().Register("main", [this](World& w, Scene&) { Record(w.CreateEntity("Main"), "Main"); });
        world.scenes().Register("Level", [this](World& w, Scene&) {
            Entity& root = w.CreateEntity("LevelRoot");
            Record(root, "Level");
            Record(w.CreateEntity("LevelChild", &root.transform()), "LevelChild");
        });
        mainScene = world.scenes().LoadScene("main");
        mainEntity = world.FindEntity("Main");
        main = mainEntity->GetComponent<HookRecorder>();
    }

    // Writes "Probe.<what>" entries showing what the main scene sees of the level.
    void Probe(const std::string& phase, const std::shared_ptr<AsyncOperation>& operation) {
        // Looked up afresh on each call, because the level may not exist yet; a missing level
        // gives found=0 and awoken=0. The operation is dereferenced unchecked, so it must be set
        // before the first probe.
        Entity* level = world.FindEntity("LevelRoot");
        HookRecorder* recorder = level ? level->GetComponent<HookRecorder>() : nullptr;
        // The text before the first dot is the label, so Of(log, "Probe") picks these entries out.
        // Flags print as 0 or 1, as in "Probe.Update done=1 found=1 awoken=1".
        log.push_back("Probe." + phase + " done=" + std::to_string(operation->isDone()) +
                      " found=" + std::to_string(level != nullptr) +
                      " awoken=" + std::to_string(recorder && recorder->awoken()));
    }

    Scene* mainScene = nullptr;
    Entity* mainEntity = nullptr;
    HookRecorder* main = nullptr;
};

TEST_F(SceneLoadTest, AdditiveLoadIsDoneDuringTheNextFrameUpdate) {
    std::shared_ptr<AsyncOperation> operation;
    Step();
    // Runs every frame, so the null check keeps the load to one request. The request comes before
    // the probe, which therefore has an operation to read even in the first frame. The lambda
    // refers to a local of this test, so no frame may be stepped after the body ends.
    main->onUpdate = [&] {
        if (!operation) operation = world.scenes().LoadSceneAsync("Level", LoadSceneMode::additive);
        Probe("Update", operation);
    };
    main->onLateUpdate = [&] { Probe("LateUpdate", operation); };
    log.clear();

    Step(2);

    EXPECT_EQ(Only(log, {"Awake", "OnEnable"}),
              (HookLog{"Level.Awake", "Level.OnEnable", "LevelChild.Awake", "LevelChild.OnEnable"}));
    // Two entries per frame. In the frame of the request both probes still see nothing; in the
    // next one the level is built and awake before Main's Update, so both probes read 1
    // throughout.
    EXPECT_EQ(Of(log, "Probe"),
              (HookLog{"Probe.Update done=0 found=0 awoken=0", "Probe.LateUpdate done=0 found=0 awoken=0",
                       "Probe.Update done=1 found=1 awoken=1", "Probe.LateUpdate done=1 found=1 awoken=1"}));
    EXPECT_TRUE(operation->succeeded());
    Scene* level = world.scenes().GetSceneByName("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(world.FindEntity("LevelRoot")->scene(), level);
    EXPECT_EQ(world.scenes().sceneCount(), 2);
}

TEST_F(SceneLoadTest, UnloadKeepsTheEntitiesForTheFrameThenDestroysThem) {
    world.scenes().LoadScene("Level", LoadSceneMode::additive);
    Entity* levelRoot = world.FindEntity("LevelRoot");
    ASSERT_NE(levelRoot, nullptr);
    // Refs rather than plain pointers, because these objects are destroyed during the test and
    // levelRoot must not be dereferenced afterwards. The three cover an entity, a child's
    // transform and a component.
    Ref<Entity> root(levelRoot);
    Ref<Transform> child(levelRoot->transform().Find("LevelChild"));
    Ref<HookRecorder> recorder(levelRoot->GetComponent<HookRecorder>());
    // Lets the Start hooks run now, so that the exact list for the unload frame begins with
    // Main.Update.
    Step();
    std::shared_ptr<AsyncOperation> operation;
    main->onUpdate = [&] {
        if (!operation) operation = world.scenes().UnloadSceneAsync("Level");
    };
    log.clear();

    Step();

    // Main updates first, so the level's components still update in the frame the unload was asked in.
    EXPECT_EQ(log, (HookLog{"Main.Update", "Level.Update", "LevelChild.Update", "Main.LateUpdate",
                            "Level.LateUpdate", "LevelChild.LateUpdate", "Level.OnDisable",
                            "LevelChild.OnDisable", "Level.OnDestroy", "LevelChild.OnDestroy"}));
    EXPECT_FALSE(root);
    EXPECT_FALSE(child);
    EXPECT_FALSE(recorder);
    ASSERT_TRUE(operation);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(world.scenes().GetSceneByName("Level"), nullptr);
    EXPECT_EQ(world.scenes().sceneCount(), 1);
    EXPECT_EQ(world.scenes().GetSceneByName("main"), mainScene);
    EXPECT_EQ(world.FindEntity("Main"), mainEntity);

    // One more frame shows that the level's components have left the update and late update
    // passes.
    log.clear();
    Step();
    EXPECT_EQ(log, (HookLog{"Main.Update", "Main.LateUpdate"}));
}

// Restarting a level: unload and load again in one frame gives a fresh copy the frame after.
TEST_F(SceneLoadTest, UnloadAndLoadInOneFrameReplacesTheScene) {
    world.scenes().LoadScene("Level", LoadSceneMode::additive);
    Ref<Entity> oldRoot(world.FindEntity("LevelRoot"));
    std::shared_ptr<AsyncOperation> unload, load;
    main->onUpdate = [&] {
        // The hook runs again in the second frame; without this return it would unload the fresh
        // copy and request another.
        if (unload) return;
        unload = world.scenes().UnloadSceneAsync("Level");
        // Asked while the old "Level" is still present. No mode is passed, and main is expected to
        // stay loaded beside the new copy, giving a scene count of 2.
        load = world.scenes().LoadSceneAsync("Level");
    };
    // Between the two frames there is no level at all: the old copy goes at the end of this one,
    // and the new copy is built in the next.
    Step();
    EXPECT_FALSE(oldRoot);
    EXPECT_EQ(world.FindEntity("LevelRoot"), nullptr);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(load->isDone());
    log.clear();

    Step();

    EXPECT_TRUE(load->isDone());
    Entity* newRoot = world.FindEntity("LevelRoot");
    ASSERT_NE(newRoot, nullptr);
    EXPECT_EQ(newRoot->scene(), world.scenes().GetSceneByName("Level"));
    EXPECT_EQ(world.scenes().sceneCount(), 2);
    // The new copy goes from Awake to LateUpdate within the frame that builds it. Of compares the
    // whole label up to the dot, so "LevelChild.Awake" is not counted under "Level".
    EXPECT_EQ(Of(log, "Level"),
              (HookLog{"Level.Awake", "Level.OnEnable", "Level.Start", "Level.Update", "Level.LateUpdate"}));
}

// A failed request must report failure, log its error and leave the world as it was. Async
// requests still return an operation, already done, so callers waiting on it do not hang.
TEST_F(SceneLoadTest, UnknownScenesLogAnError) {
    struct Case {
        const char* name;
        std::function<bool(World&)> ask; // true when the request reports failure
        const char* error;
    };
    const Case cases[] = {
        {"LoadScene", [](World& w) { return w.scenes().LoadScene("Nowhere") == nullptr; },
         "Scene \"Nowhere\" is not registered"},
        {"LoadSceneAsync",
         [](World& w) {
             auto operation = w.scenes().LoadSceneAsync("Nowhere");
             return operation->isDone() && !operation->succeeded();
         },
         "Scene \"Nowhere\" is not registered"},
        {"UnloadSceneAsync of an unknown name",
         [](World& w) { return w.scenes().UnloadSceneAsync("Nowhere")->isDone(); },
         "Scene \"Nowhere\" is not loaded; nothing to unload"},
        {"UnloadSceneAsync of a scene not loaded",
         [](World& w) { return w.scenes().UnloadSceneAsync("Level")->isDone(); },
         "Scene \"Level\" is not loaded; nothing to unload"},
    };
    // Takes Main's Start out of the way; otherwise the first case would log it and miss the exact
    // two-entry list below.
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case, so an error from an earlier case cannot satisfy this one.
        // Finding the error with ContainsError also marks it as expected, which keeps it from
        // being handed on when the capture ends.
        LogCapture capture;
        log.clear();
        EXPECT_TRUE(c.ask(world));
        EXPECT_TRUE(capture.ContainsError(c.error));
        // Steps a frame after the request, to show that nothing was left queued to load or unload
        // later.
        Step();
        EXPECT_EQ(log, (HookLog{"Main.Update", "Main.LateUpdate"}));
        EXPECT_EQ(world.scenes().sceneCount(), 1);
    }
}

// ---- an entity belongs to the scene of its root

struct MoveCase {
    // Printed by PrintTo, so a failing case shows up by name.
    const char* name;
    // Returns the entity under test, after moving it (or not) into another tree.
    Entity& (*arrange)(World& world, Entity& main, Entity& levelRoot, Entity& levelChild);
    bool goesWithTheLevel;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class SceneMoveTest : public SceneLoadTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SceneMoveTest, UnloadingTakesAlongWhatHangsUnderTheScene) {
    world.scenes().LoadScene("Level", LoadSceneMode::additive);
    Scene* level = world.scenes().GetSceneByName("Level");
    Entity& levelRoot = *world.FindEntity("LevelRoot");
    Entity& levelChild = levelRoot.transform().Find("LevelChild")->entity();
    Entity& subject = GetParam().arrange(world, *mainEntity, levelRoot, levelChild);
    const bool goes = GetParam().goesWithTheLevel;
    // Checked before any frame is stepped: the scene has to follow the new root as soon as the
    // entity is moved or created.
    EXPECT_EQ(subject.scene(), goes ? level : mainScene);
    Ref<Entity> ref(subject);

    world.scenes().UnloadSceneAsync("Level");
    Step();

    // The Ref is false once its entity is destroyed, so it must be the opposite of goes.
    EXPECT_EQ(static_cast<bool>(ref), !goes);
    EXPECT_EQ(world.FindEntity("Main"), mainEntity);
}

INSTANTIATE_TEST_SUITE_P(
    SceneLoad, SceneMoveTest,
    ::testing::Values(MoveCase{"MainEntityUnderALevelEntity",
                               [](World& w, Entity&, Entity& levelRoot, Entity&) -> Entity& {
                                   // The subject is the visitor's child, not the visitor itself,
                                   // so the change of scene has to reach the whole moved subtree.
                                   Entity& visitor = w.CreateEntity("Visitor");
                                   w.CreateEntity("VisitorChild", &visitor.transform());
                                   visitor.transform().SetParent(&levelRoot.transform());
                                   return visitor.transform().Find("VisitorChild")->entity();
                               },
                               true},
                      MoveCase{"CreatedUnderALevelEntity",
                               [](World& w, Entity&, Entity&, Entity& levelChild) -> Entity& {
                                   // Never reparented: the parent given at creation already places
                                   // it in the level, two steps below its root.
                                   return w.CreateEntity("Spawned", &levelChild.transform());
                               },
                               true},
                      MoveCase{"LevelEntityUnderAMainEntity",
                               [](World&, Entity& main, Entity&, Entity& levelChild) -> Entity& {
                                   levelChild.transform().SetParent(&main.transform(), false);
                                   return levelChild;
                               },
                               false},
                      MoveCase{"LevelEntityMadeARootAndKept",
                               [](World&, Entity& main, Entity&, Entity& levelChild) -> Entity& {
                                   // Passing through Main's tree moves the child to the main
                                   // scene, and detaching it afterwards keeps it there. Detached
                                   // straight from LevelRoot it would still belong to the level,
                                   // as the ChildDetachedToTheRoot case below shows.
                                   levelChild.transform().SetParent(&main.transform());
                                   levelChild.transform().SetParent(nullptr);
                                   return levelChild;
                               },
                               false}),
    testing::CaseName());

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

// The order matters: the unload is requested first and the subject becomes a root of that scene
// afterwards. A list of roots taken at the time of the request would miss it, so this pins the
// choice to the end of the frame.
TEST_P(UnloadLeftoverTest, AnEntityThatJoinsTheSceneAfterTheUnloadIsAskedGoesToo) {
    Step();
    Entity* subject = nullptr;
    if (GetParam().createdInActive) {
        // Here the active scene itself is unloading, and a root created without a parent still
        // joins it.
        world.scenes().UnloadSceneAsync("main");
        subject = &Record(world.CreateEntity("Late"), "Late").entity();
    } else {
        world.scenes().UnloadSceneAsync("Level");
        // The lookup works after the request because the level's entities stay until the frame
        // ends. Detaching makes LevelChild a root of its own, no longer reached through LevelRoot.
        subject = &world.FindEntity("LevelRoot")->transform().Find("LevelChild")->entity();
        subject->transform().SetParent(nullptr);
    }
    Ref<Entity> ref(subject);
    Step();

    EXPECT_FALSE(ref);
    // Two scenes were loaded and either case unloads one of them.
    EXPECT_EQ(world.scenes().sceneCount(), 1);
    // Whatever survives must belong to a scene that is still loaded; an entity left behind by the
    // unload would show up here with no scene or an unloaded one.
    for (const auto& entity : world.Entities()) {
        SCOPED_TRACE(entity->name());
        EXPECT_NE(entity->scene(), nullptr);
        // EXPECT_NE records a failure but lets the test go on, so a null scene has to be kept from
        // the dereference.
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
