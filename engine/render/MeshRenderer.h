#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

// Draws a mesh at its entity's placement; material slot i draws the mesh's triangles (one sub-mesh).
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

protected:
    Bounds LocalBounds() const override { return mesh ? mesh->bounds() : Bounds{}; }
};

} // namespace engine
