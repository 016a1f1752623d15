/*
 * Drives one world through its frames and owns the entities in it. A new component is registered,
 * waits in the build batch, gets Awake and OnEnable in EndBuild, then moves through the start
 * queue to the update rosters. Leaving takes two stages: Destroy only queues, and ProcessDestroys
 * later runs the leaving hooks and frees the memory. The rosters, start queue and build batch hold
 * raw pointers, so they must be purged before the owning entities or components go.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/settings/SettingsStore.h"

#include <algorithm>

namespace engine {

namespace {
// One sequence for every world, so a version seen in one world never comes up in the next.
uint64_t NextStructureStamp() {
    static uint64_t counter = 0;
    // Incremented before returning, so the first stamp is 1 and never equals the 0 a world starts
    // with.
    return ++counter;
}

World* currentWorld = nullptr;
} // namespace

// PhysicsWorld is built while members declared after it, such as the entity list and the rosters,
// do not exist yet; its constructor must not reach them through this reference.
World::World() : physicsWorld(std::make_unique<PhysicsWorld>(*this)) {
    previousCurrent = currentWorld;
    currentWorld = this;
    entities.reserve(1024);
    startQueue.reserve(256);
    entitiesToDestroy.reserve(64);
    componentsToDestroy.reserve(64);
    scratchSubtree.reserve(256);
    AddFrameSystem(&settingsSaver);
}

World::~World() {
    // Runs while this world is still linked, so leaving hooks that ask for the current world find
    // a live one. With A, B, C created in turn, ending B only makes C point back to A, and C stays
    // current.
    DestroyEverything();
    // Unlink from the chain of live worlds wherever this one is in it; worlds may end in any order.
    for (World** link = &currentWorld; *link; link = &(*link)->previousCurrent)
        if (*link == this) {
            *link = previousCurrent;
            break;
        }
}

World& World::Current() { return *currentWorld; }
World* World::CurrentOrNull() { return currentWorld; }

void World::Step(double unscaledDeltaTime) {
    wholeFrame = unscaledDeltaTime;
    // A 0.1 s frame split in 4 advances 0.025 s of real time per step. If maximumDeltaTime were
    // 0.05, the clamped share would be 0.0125 each.
    const int steps = frameClock.StepsFor(unscaledDeltaTime);
    if (steps == 1) {
        lastStep = true;
        frameClock.Advance(unscaledDeltaTime);
        RunStep();
    } else {
        const double clamped = std::min(unscaledDeltaTime, frameClock.maximumDeltaTime);
        for (int i = 0; i < steps; ++i) {
            lastStep = i == steps - 1;
            frameClock.AdvanceStep(unscaledDeltaTime / steps, clamped / steps);
            RunStep();
        }
    }
    for (FrameSystem* system : systems) system->EndOfFrame(*this);
}

void World::RunStep() {
    frameInput.BeginFrame();
    sceneManager.ApplyPendingLoads();
    RunStarts();
    physicsWorld->Step();
    for (FrameSystem* system : systems) system->BeforeUpdate(*this);
    RunUpdates();
    calls.Fire(frameClock.timeAsDouble());
    routineScheduler.Step();
    RunLateUpdates();
    for (FrameSystem* system : systems) system->AfterLateUpdate(*this);
    ProcessDestroys();
    sceneManager.FinishUnloads();
}

Entity& World::CreateEntity(std::string name, Transform* parent) {
    // A child joins its parent's scene; only a root goes to the scene manager's target scene.
    Scene* scene = parent ? parent->entity().scene() : sceneManager.TargetScene();
    entities.push_back(std::make_unique<Entity>(*this, std::move(name), scene));
    Entity& entity = *entities.back();
    // Keeping the local placement leaves the new entity exactly on its parent instead of at the
    // world origin.
    if (parent) entity.transform().SetParent(parent, false);
    return entity;
}

void World::Register(Component& component, bool updates, bool lateUpdates) {
    structureStamp = NextStructureStamp();
    component.updates = updates;
    component.lateUpdates = lateUpdates;
    // Numbers rise in registration order and are not reused within a world. Components made
    // outside a build skip the batch below, so EndBuild never handles them.
    component.registration = ++registrations;
    if (buildDepth > 0) {
        component.inBuildBatch = true;
        built.push_back(&component);
    }
}

void World::EndBuild() {
    // Only the outermost call goes on: depth 2 drops to 1 and returns, 1 drops to 0 and runs the
    // hooks. A call with no build open does nothing.
    if (buildDepth == 0 || --buildDepth > 0) return;
    // Hooks may instantiate more; take this build's list first.
    std::vector<Component*> batch;
    // A hook that instantiates opens and ends a build of its own, which fills and drains `built`;
    // the loops here iterate a list that cannot change under them.
    batch.swap(built);
    for (Component* component : batch) component->inBuildBatch = false;
    for (Component* component : batch) {
        Entity& entity = component->entity();
        // Conditions are tested per component, just before its turn, because an earlier Awake in
        // the batch may have deactivated this entity or already caused this one to awake.
        if (component->destroying || component->hasAwoken || !entity.activeInHierarchy()) continue;
        component->hasAwoken = true;
        component->Awake();
        // Checked again since Awake may have disabled its own component or deactivated the entity;
        // then neither OnEnable nor a start follows.
        if (component->isEnabled && entity.activeInHierarchy()) {
            component->SendEnable();
            QueueStart(*component);
        }
    }
}

// Every way a component comes alive again (enabled, its entity activated) passes here.
void World::QueueStart(Component& component) {
    if (component.hasStarted) {
        Wake(component);
        return;
    }
    // The flag keeps a component in the queue once, however often it is switched off and on before
    // its Start.
    if (component.startQueued) return;
    component.startQueued = true;
    startQueue.push_back(&component);
}

void World::RunStarts() {
    // Components queued by a Start run in the same pass.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        // Indexed rather than iterated, as a Start that queues others may reallocate the vector.
        Component* component = startQueue[i];
        if (component->destroying || component->hasStarted) continue;
        if (!component->isActiveAndEnabled()) continue;
        // Set before the call, so a component that re-enables itself inside Start is woken instead
        // of queued for a second Start.
        component->hasStarted = true;
        component->Start();
        Wake(*component);
    }
    // One that is off now leaves too: enabling or activating it queues it again, so pooled objects
    // waiting inactive cost nothing frame after frame.
    std::erase_if(startQueue, [](Component* c) {
        // Clearing startQueued together with the removal matters: left set, QueueStart would
        // ignore the component from then on.
        bool leaves = c->destroying || c->hasStarted || !c->isActiveAndEnabled();
        if (leaves) c->startQueued = false;
        return leaves;
    });
}

void World::Wake(Component& component) {
    if (component.updates) updateRoster.Wake(component);
    if (component.lateUpdates) lateUpdateRoster.Wake(component);
}

void World::RunUpdates() { updateRoster.Run(false); }

void World::RunLateUpdates() { lateUpdateRoster.Run(true); }

void World::Destroy(Entity* entity) {
    if (!entity || entity->destroying) return;
    // The same entity can be queued twice before the pass, as `destroying` is set only when its
    // turn comes; ProcessDestroys skips the repeat.
    entitiesToDestroy.push_back(Ref<Entity>(entity));
}

void World::Destroy(Component* component) {
    if (!component || component->destroying) return;
    componentsToDestroy.push_back(Ref<Component>(component));
}

void World::ProcessDestroys() {
    // OnDestroy handlers may destroy more; keep going until nothing is left.
    while (!entitiesToDestroy.empty() || !componentsToDestroy.empty()) {
        // Handlers may append while these loops run, so the size is read anew each time. An empty
        // Ref or an already ended object is passed over. Memory is freed only after both lists are
        // done.
        for (size_t i = 0; i < componentsToDestroy.size(); ++i)
            if (Component* c = componentsToDestroy[i].Get(); c && !c->destroying) DestroyComponentNow(*c);
        componentsToDestroy.clear();
        for (size_t i = 0; i < entitiesToDestroy.size(); ++i)
            if (Entity* e = entitiesToDestroy[i].Get(); e && !e->destroying) DestroyEntityNow(*e);
        entitiesToDestroy.clear();
        FreeDestroyed();
    }
}

void World::CollectSubtree(Entity& root, std::vector<Entity*>& out) {
    // Parents precede their children, which fixes the order of the leaving hooks. The caller
    // clears the list.
    out.push_back(&root);
    for (int i = 0; i < root.transform().childCount(); ++i)
        CollectSubtree(root.transform().GetChild(i)->entity(), out);
}

// Runs the leaving hooks of a subtree; its memory is freed by FreeDestroyed.
void World::DestroyEntityNow(Entity& root) {
    scratchSubtree.clear();
    CollectSubtree(root, scratchSubtree);
    // Hooks below can only queue destroys, so the scratch list stays ours.
    std::vector<Entity*>& subtree = scratchSubtree;
    // The whole subtree is marked before the first hook, so a hook destroying any entity in it is
    // a no-op.
    for (Entity* e : subtree) e->destroying = true;
    for (Entity* e : subtree) {
        if (!e->isActiveInHierarchy) continue;
        // Cleared before the hooks, so OnDisable already sees its entity as inactive. Every
        // disable in the subtree comes before the first OnDestroy in the loop below.
        e->isActiveInHierarchy = false;
        for (size_t i = 0; i < e->components.size(); ++i) {
            Component& c = *e->components[i];
            if (c.hasAwoken && c.isEnabled && !c.inBuildBatch) c.SendDisable();
        }
    }
    for (Entity* e : subtree)
        for (size_t i = 0; i < e->components.size(); ++i) {
            Component& c = *e->components[i];
            // Already ended in this pass, on its own or with a subtree destroyed before this one.
            if (c.destroying) continue;
            c.destroying = true;
            if (c.hasAwoken) c.OnDestroy();
            ForgetComponent(c);
        }
    anyDestroyed = true;
}

void World::DestroyComponentNow(Component& c) {
    Entity& e = *c.owner;
    // Must precede setting `destroying`; on an inactive entity there is no disable to send here,
    // only OnDestroy.
    if (c.hasAwoken && c.isEnabled && e.activeInHierarchy() && !c.inBuildBatch) c.SendDisable();
    c.destroying = true;
    if (c.hasAwoken) c.OnDestroy();
    ForgetComponent(c);
    anyDestroyed = true;
}

void World::ForgetComponent(Component& c) {
    // Routines and timed calls are keyed by the component's address, so they have to end before
    // that memory is released.
    routineScheduler.StopAll(&c);
    calls.CancelAll(&c);
}

void World::FreeDestroyed() {
    if (!anyDestroyed) return;
    anyDestroyed = false;
    // Lists of components gathered under the old version may hold pointers about to be freed.
    structureStamp = NextStructureStamp();
    auto dying = [](Component* c) { return c->destroying; };
    updateRoster.ForgetDying();
    lateUpdateRoster.ForgetDying();
    std::erase_if(startQueue, dying);
    std::erase_if(built, dying);
    for (auto& entity : entities) {
        if (entity->destroying) continue;
        // Frees single components of surviving entities; those of a dying entity are freed with it
        // at the end.
        std::erase_if(entity->components, [](const std::unique_ptr<Component>& c) { return c->destroying; });
    }
    // Cut the links of dying subtrees first so no destructor walks freed memory.
    for (auto& entity : entities) {
        if (!entity->destroying) continue;
        Transform& t = entity->transform();
        // Only the top of a dying subtree has a living parent whose child list needs updating.
        // Inner nodes just drop their links, since both ends are going.
        if (Transform* parent = t.parent(); parent && !parent->entity().destroying) t.DetachFromParent();
        t.parentTransform = nullptr;
        // Attached by a leaving hook after the subtree was taken: it goes with its parent next pass.
        for (Transform* child : t.children)
            if (!child->entity().destroying) {
                child->parentTransform = nullptr;
                // Queued here, after the lists were cleared, so the loop in ProcessDestroys goes
                // round again and gives the child its own leaving hooks.
                Destroy(&child->entity());
            }
        t.children.clear();
    }
    std::erase_if(entities, [](const std::unique_ptr<Entity>& e) { return e->destroying; });
}

void World::DestroyEverything() {
    routineScheduler.StopEverything();
    sceneManager.UnloadEverything();
    // Roots suffice, because children are collected with them. Destroy only queues, so the entity
    // list does not change during this loop.
    for (auto& entity : entities)
        if (!entity->transform().parent()) Destroy(entity.get());
    ProcessDestroys();
}

Entity* World::Instantiate(const std::string& templatePath, Transform* parent) {
    const TemplateBuilder* builder = templateRegistry.Find(templatePath);
    if (!builder) {
        Log::Error("Template \"" + templatePath + "\" is not registered");
        return nullptr;
    }
    // Holding the build open delays every hook until the root has its parent and template path, so
    // Awake can rely on both.
    BeginBuild();
    Entity& root = (*builder)(*this, parent);
    // Covers builders that do not attach the root to the given parent themselves.
    if (parent && root.transform().parent() != parent) root.transform().SetParent(parent, false);
    root.SetTemplatePath(templatePath);
    EndBuild();
    return &root;
}

Entity* World::Instantiate(Entity& source, Transform* parent) {
    const TemplateBuilder* builder = templateRegistry.Find(source.templatePath());
    if (!builder) {
        Log::Error("Entity \"" + source.name() + "\" was not built from a template; it cannot be copied");
        return nullptr;
    }
    BeginBuild();
    Entity& copy = (*builder)(*this, parent);
    if (parent && copy.transform().parent() != parent) copy.transform().SetParent(parent, false);
    copy.SetTemplatePath(source.templatePath());
    copy.SetName(source.name());
    Transform& from = source.transform();
    // Only the root's name, placement and active flag are carried over; changes made to the
    // source's children or components since it was built are not.
    copy.transform().SetLocalPosition(from.localPosition());
    copy.transform().SetLocalRotation(from.localRotation());
    copy.transform().SetLocalScale(from.localScale());
    // Has to come before EndBuild: a copy of an inactive source is then skipped there and gets no
    // Awake yet.
    copy.SetActive(source.activeSelf());
    EndBuild();
    return &copy;
}

Entity* World::FindEntity(std::string_view name) const {
    // Scans in creation order, so the oldest match wins when names repeat. An entity with a parent
    // is never returned.
    for (const auto& entity : entities)
        if (!entity->destroying && entity->activeInHierarchy() && !entity->transform().parent() &&
            entity->name() == name)
            return entity.get();
    return nullptr;
}

void World::SendApplicationPause(bool paused) {
    // A phone may kill a paused app without warning: keep what the player has.
    if (paused)
        if (auto* settings = platformServices.Get<SettingsStore>()) settings->Save();
    // Handlers may create entities or components, so both loops go by index; ones appended
    // meanwhile are reached too if active.
    for (size_t i = 0; i < entities.size(); ++i) {
        Entity& e = *entities[i];
        if (e.destroying || !e.activeInHierarchy()) continue;
        for (size_t j = 0; j < e.components.size(); ++j)
            if (e.components[j]->isActiveAndEnabled()) e.components[j]->OnApplicationPause(paused);
    }
}

void World::SendApplicationFocus(bool focused) {
    for (size_t i = 0; i < entities.size(); ++i) {
        Entity& e = *entities[i];
        if (e.destroying || !e.activeInHierarchy()) continue;
        for (size_t j = 0; j < e.components.size(); ++j)
            if (e.components[j]->isActiveAndEnabled()) e.components[j]->OnApplicationFocus(focused);
    }
}

// Drops every entry of this system if it was added more than once; an unknown pointer changes
// nothing.
void World::RemoveFrameSystem(FrameSystem* system) { std::erase(systems, system); }

} // namespace engine
