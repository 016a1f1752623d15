#pragma once

#include <string>
#include <vector>

namespace engine {

class Entity;
class World;

// A loaded scene: a name and the root entities its builder made.
class Scene {
public:
    Scene(World& world, std::string name, int handle) : owner(&world), sceneName(std::move(name)), id(handle) {}

    const std::string& name() const { return sceneName; }
    int handle() const { return id; }
    bool isLoaded() const { return loaded; }
    void GetRootEntities(std::vector<Entity*>& out) const;

private:
    friend class SceneManager;
    World* owner;
    std::string sceneName;
    int id;
    bool loaded = false;
    bool unloading = false;
};

} // namespace engine
