#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

enum class LoadSceneMode { single, additive };

using SceneBuilder = std::function<void(World&, Scene&)>;

// Scene builders by name, and the loads and unloads between frames.
// A load asked for in one frame is built at the start of the next; an unload
// removes the scene's entities at the end of the frame it was asked in.
class SceneManager {
public:
    explicit SceneManager(World& world) : world(world) {}
    ~SceneManager();

    void Register(const std::string& name, SceneBuilder builder);
    bool IsRegistered(const std::string& name) const { return builders.count(name) != 0; }

    // Builds at once: for start-up, between frames. A single load frees every other scene's
    // entities on the spot, so game code (hooks, routines) uses LoadSceneAsync.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    Scene* GetSceneByName(const std::string& name) const;
    Scene* activeScene() const { return active; }
    // The scene that new root entities go to: the one being built, else the active one.
    Scene* TargetScene() const;
    int sceneCount() const { return static_cast<int>(scenes.size()); }
    // Scenes built so far: moves on with every load (the renderer prepares what a load brought).
    int scenesBuilt() const { return nextHandle - 1; }

    // Frame phases, called by the world.
    void ApplyPendingLoads();
    void FinishUnloads();
    void UnloadEverything();

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<AsyncOperation> operation;
    };

    Scene* Build(const std::string& name);
    void BeginUnload(Scene& scene, std::shared_ptr<AsyncOperation> operation);
    bool DestroyLeftovers();

    World& world;
    std::map<std::string, SceneBuilder> builders;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<PendingLoad> pendingLoads;
    std::vector<PendingUnload> pendingUnloads;
    Scene* active = nullptr;
    Scene* building = nullptr;
    int nextHandle = 1;
};

} // namespace engine
