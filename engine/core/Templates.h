#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class Entity;
class Transform;
class World;

// Builds one copy of a template under the given parent and returns its root.
using TemplateBuilder = std::function<Entity&(World&, Transform* parent)>;

// Entity templates by resource path ("Prefabs/ScenePrefab").
class Templates {
public:
    void Register(const std::string& path, TemplateBuilder builder) { builders[path] = std::move(builder); }
    bool Has(const std::string& path) const { return builders.count(path) != 0; }
    const TemplateBuilder* Find(const std::string& path) const {
        auto it = builders.find(path);
        return it == builders.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, TemplateBuilder> builders;
};

} // namespace engine
