#pragma once

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine {
class MeshRenderer;
}

// Small helpers that keep the scene and template builders readable: they read like
// an editor's hierarchy, one line per entity.
namespace content::SceneKit {

engine::Entity& Child(engine::World& world, const std::string& name, engine::Transform& parent,
                      const engine::Vector3& localPosition = engine::Vector3{0.0f}, float yawDegrees = 0.0f);

engine::MeshRenderer& AddMesh(engine::Entity& entity, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material);

engine::Entity& MeshChild(engine::World& world, const std::string& name, engine::Transform& parent,
                          std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                          const engine::Vector3& localPosition = engine::Vector3{0.0f}, float yawDegrees = 0.0f);

// Marks the entity's mesh renderers static: nothing about them moves or changes after the level is
// built (they may still be switched on and off), so the renderer may draw them merged.
engine::Entity& MakeStatic(engine::Entity& entity);

} // namespace content::SceneKit
