/*
 * Creates entities under a parent and gives them meshes. MeshChild chains Child and AddMesh, and
 * the helpers return references so that builders can keep configuring the result.
 */
#include "content/SceneKit.h"

#include "engine/render/MeshRenderer.h"

#include <vector>

namespace content::SceneKit {

engine::Entity& Child(engine::World& world, const std::string& name, engine::Transform& parent,
                      const engine::Vector3& localPosition, float yawDegrees) {
    engine::Entity& entity = world.CreateEntity(name, &parent);
    entity.transform().SetLocalPosition(localPosition);
    // A zero yaw leaves the rotation as CreateEntity set it.
    if (yawDegrees != 0.0f) entity.transform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    return entity;
}

// Adds a new renderer on each call, with the material in its first slot; the returned reference
// lets callers change its settings.
engine::MeshRenderer& AddMesh(engine::Entity& entity, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    auto& renderer = entity.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.materials.push_back(std::move(material));
    return renderer;
}

engine::Entity& MeshChild(engine::World& world, const std::string& name, engine::Transform& parent,
                          std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                          const engine::Vector3& localPosition, float yawDegrees) {
    engine::Entity& entity = Child(world, name, parent, localPosition, yawDegrees);
    AddMesh(entity, std::move(mesh), std::move(material));
    return entity;
}

engine::Entity& MakeStatic(engine::Entity& entity) {
    // Marks just the renderers present now, so call this after the meshes have been added.
    std::vector<engine::MeshRenderer*> renderers;
    entity.GetComponents(renderers);
    for (engine::MeshRenderer* renderer : renderers) renderer->isStatic = true;
    return entity;
}

} // namespace content::SceneKit
