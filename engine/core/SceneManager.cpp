/*
 * Builds scenes by running registered builders, and takes them down in two steps. Asynchronous
 * loads wait in pendingLoads for ApplyPendingLoads. An unload marks its scene, asks the world to
 * destroy the entities, and waits in pendingUnloads until FinishUnloads frees the Scene objects.
 * Entities hold plain Scene pointers, so the destroys have to be processed before the scenes go;
 * LoadScene in single mode and UnloadEverything run both steps in that order themselves.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, SceneBuilder builder) { builders[name] = std::move(builder); }

Scene* SceneManager::TargetScene() const { return building ? building : active; }

// With several scenes of one name, the earliest built that is not unloading wins.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& scene : scenes)
        if (scene->name() == name && !scene->unloading) return scene.get();
    return nullptr;
}

Scene* SceneManager::Build(const std::string& name) {
    auto it = builders.find(name);
    if (it == builders.end()) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return nullptr;
    }
    // Held by unique_ptr so that a Scene keeps its address when the vector grows; entities and
    // pending unloads point at it.
    scenes.push_back(std::make_unique<Scene>(name, nextHandle++));
    Scene* scene = scenes.back().get();
    if (!active) active = scene;
    // Remembered so that a builder that loads another scene gets its own target back afterwards.
    Scene* outer = building;
    building = scene;
    world.BeginBuild();
    it->second(world, *scene);
    // Reset before the hooks run: root entities created in an Awake go to the outer or active
    // scene, not to this one. With A active and B loaded additively, they land in A.
    building = outer;
    scene->loaded = true;
    world.EndBuild(); // Awake/OnEnable of the whole scene, in creation order
    return scene;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    // Checked before anything is unloaded, so an unknown name leaves the present scenes standing.
    if (!IsRegistered(name)) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return nullptr;
    }
    if (mode == LoadSceneMode::single) {
        for (const auto& scene : scenes)
            if (!scene->unloading) BeginUnload(*scene, nullptr);
        world.ProcessDestroys();
        FinishUnloads();
        // Build fills `active` only when it is empty, so clearing it makes the new scene the
        // active one.
        active = nullptr;
    }
    return Build(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("Scene \"" + name + "\" is not registered");
        operation->done = true;
        return operation;
    }
    pendingLoads.push_back({name, mode, operation});
    return operation;
}

void SceneManager::ApplyPendingLoads() {
    if (pendingLoads.empty()) return;
    std::vector<PendingLoad> loads;
    // Loads requested by builders or hooks during the loop go into the emptied list and wait for
    // the next call.
    loads.swap(pendingLoads);
    for (auto& load : loads) {
        Scene* scene = nullptr;
        // Requests run in order, so a single load also removes what earlier ones in the batch
        // built: additive A, then single B, leaves only B.
        if (load.mode == LoadSceneMode::single)
            scene = LoadScene(load.name, LoadSceneMode::single);
        else
            scene = Build(load.name);
        load.operation->ok = scene != nullptr;
        load.operation->done = true;
    }
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Error("Scene \"" + name + "\" is not loaded; nothing to unload");
        operation->done = true;
        return operation;
    }
    BeginUnload(*scene, operation);
    return operation;
}

void SceneManager::BeginUnload(Scene& scene, std::shared_ptr<AsyncOperation> operation) {
    // From here GetSceneByName skips the scene, so a second unload by name does not queue it
    // twice.
    scene.unloading = true;
    for (const auto& entity : world.entities)
        if (entity->scene() == &scene && !entity->transform().parent()) world.Destroy(entity.get());
    pendingUnloads.push_back({&scene, std::move(operation)});
}

// Entities that joined an unloading scene after its unload was asked for (new roots of the active
// scene, children detached to the root) go too; true when there were any.
bool SceneManager::DestroyLeftovers() {
    bool any = false;
    for (const auto& entity : world.entities)
        if (entity->scene() && entity->scene()->unloading && !entity->IsBeingDestroyed()) {
            world.Destroy(entity.get());
            any = true;
        }
    return any;
}

// After the frame's destroys: the scene objects themselves go.
void SceneManager::FinishUnloads() {
    if (pendingUnloads.empty()) return;
    // Their leaving hooks may ask for more unloads or make more leftovers.
    while (DestroyLeftovers()) world.ProcessDestroys();
    for (auto& unload : pendingUnloads) {
        unload.scene->loaded = false;
        if (unload.operation) {
            unload.operation->ok = true;
            unload.operation->done = true;
        }
        // Compared before the erase below, which frees the scene this pointer refers to.
        if (active == unload.scene) active = nullptr;
        std::erase_if(scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == unload.scene; });
    }
    pendingUnloads.clear();
    // All unloading scenes are gone by now, so the oldest remaining one takes over.
    if (!active && !scenes.empty()) active = scenes.front().get();
}

void SceneManager::UnloadEverything() {
    pendingLoads.clear();
    for (const auto& scene : scenes)
        if (!scene->unloading) BeginUnload(*scene, nullptr);
    world.ProcessDestroys();
    FinishUnloads();
}

} // namespace engine
