#pragma once

#include <string>

namespace engine {

// A loaded scene: the name its builder is registered under. Entities say which scene they are in.
class Scene {
public:
    Scene(std::string name, int handle) : sceneName(std::move(name)), id(handle) {}

    const std::string& name() const { return sceneName; }
    int handle() const { return id; }
    bool isLoaded() const { return loaded; }

private:
    friend class SceneManager;
    std::string sceneName;
    int id;
    bool loaded = false;
    bool unloading = false;
};

} // namespace engine
