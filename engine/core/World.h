#pragma once

#include "engine/core/Entity.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Services.h"
#include "engine/core/Templates.h"
#include "engine/core/UpdateRoster.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsSaver.h"
#include "engine/time/Clock.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/TimedCalls.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PhysicsWorld;

// Everything that lives: the scenes and their entities, time, routines,
// timed calls, physics, input and the platform services. One frame is Step(),
// run as one step or, when its game time is longer than the clock's
// maximumStepTime, as several equal ones (Clock::StepsFor). Each step is a whole
// frame of the game: phases 1 to 8 in the order below. Input reported before the
// frame comes out in its first step (a press is down in that step and held in
// the rest); EndOfFrame runs once, after the last step. The phases and the frame
// systems' slots:
//   1. the clock advances by the step's time; the input turns what was reported into this step's edges
//   2. scene loads that completed are built (Awake/OnEnable run)
//   3. Start for components that have not started
//   4. physics: volumes follow their transforms, new touches are dispatched
//   5. frame systems' BeforeUpdate (UI pointer and clicks, host answers), then Update
//   6. timed calls that are due, then routines whose wait is over
//   7. LateUpdate, then frame systems' AfterLateUpdate (a recording writes its frame line, a replay checks it)
//   8. deferred destroys, then scene unloads
//   9. frame systems' EndOfFrame: the settings store is saved if the frame changed it
//      (SettingsSaver, which every world has, added before any other system)
// Within a slot, systems run in the order they were added.
// Rendering, when there is a window, happens after Step.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code runs in: the most recently created one still alive.
    static World& Current();
    static World* CurrentOrNull();

    Clock& clock() { return frameClock; }
    RoutineScheduler& routines() { return routineScheduler; }
    TimedCalls& timedCalls() { return calls; }
    SceneManager& scenes() { return sceneManager; }
    Templates& templates() { return templateRegistry; }
    PhysicsWorld& physics() { return *physicsWorld; }
    Input& input() { return frameInput; }
    Services& services() { return platformServices; }
    Screen& screen() { return screenSize; }

    void Step(double unscaledDeltaTime);
    // The real length of the frame being stepped (of all its steps).
    double frameLength() const { return wholeFrame; }
    // False in the steps of a split frame before its last: systems that act once a frame (a recording's
    // frame line, a replay's check) wait for the last.
    bool inLastStepOfFrame() const { return lastStep; }

    Entity& CreateEntity(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(Entity* entity);
    void Destroy(Component* component);

    // Builds a template by path, or a copy of an entity that was built from one
    // (the copy takes the source's local placement and active flag).
    // Awake/OnEnable of the new subtree have run when it returns.
    Entity* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
    Entity* Instantiate(Entity& source, Transform* parent = nullptr);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& entity : entities) {
            if (entity->destroying || (!includeInactive && !entity->activeInHierarchy())) continue;
            if (T* found = entity->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& entity : entities)
            if (!entity->destroying && (includeInactive || entity->activeInHierarchy()))
                entity->GetComponents<T>(out);
    }

    // First root entity of that name in any loaded scene (active ones only).
    Entity* FindEntity(std::string_view name) const;

    // Pausing also saves the settings store.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void RequestQuit() { quitAsked = true; }
    bool quitRequested() const { return quitAsked; }

    void AddFrameSystem(FrameSystem* system) { systems.push_back(system); }
    void RemoveFrameSystem(FrameSystem* system);

    // Scene and template builders run inside a build: hooks wait until the
    // outermost build ends, then run in creation order.
    void BeginBuild() { ++buildDepth; }
    void EndBuild();

    // Changes whenever a component is added or an entity or component is freed: a list of
    // components gathered at one version holds every component of its kind, and none freed, for
    // as long as the version stays the same.
    uint64_t structureVersion() const { return structureStamp; }

    int EntityCount() const { return static_cast<int>(entities.size()); }
    const std::vector<std::unique_ptr<Entity>>& Entities() const { return entities; }

private:
    friend class Entity;
    friend class Component;
    friend class SceneManager;

    void Register(Component& component, bool updates, bool lateUpdates);
    void QueueStart(Component& component);
    void Wake(Component& component);
    void RunStep();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();
    void DestroyEntityNow(Entity& entity);
    void DestroyComponentNow(Component& component);
    void ForgetComponent(Component& component);
    void FreeDestroyed();
    void CollectSubtree(Entity& root, std::vector<Entity*>& out);
    void DestroyEverything();

    Clock frameClock;
    RoutineScheduler routineScheduler{frameClock};
    TimedCalls calls;
    SceneManager sceneManager{*this};
    Templates templateRegistry;
    std::unique_ptr<PhysicsWorld> physicsWorld;
    Input frameInput;
    Services platformServices;
    Screen screenSize;

    std::vector<std::unique_ptr<Entity>> entities; // creation order
    UpdateRoster updateRoster{&Component::onUpdateRoster};
    UpdateRoster lateUpdateRoster{&Component::onLateUpdateRoster};
    uint64_t registrations = 0;
    std::vector<Component*> startQueue;
    std::vector<Component*> built; // waiting for their build to end
    std::vector<Ref<Entity>> entitiesToDestroy;
    std::vector<Ref<Component>> componentsToDestroy;
    std::vector<Entity*> scratchSubtree;
    uint64_t structureStamp = 0;
    std::vector<FrameSystem*> systems;
    SettingsSaver settingsSaver;
    int buildDepth = 0;
    double wholeFrame = 0.0;
    bool lastStep = true;
    bool anyDestroyed = false;
    bool quitAsked = false;
    World* previousCurrent = nullptr;
};

} // namespace engine
