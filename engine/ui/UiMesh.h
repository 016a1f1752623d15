#pragma once

#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <vector>

namespace engine {

// A 3D model drawn into a UI rectangle, as a small view of its own: the mesh turned by `rotation`
// about its bounds' centre and fitted into the rectangle (orthographic, depth cleared inside it).
// The graphic's colour tints every material, so black draws a silhouette. Material slot i draws
// sub-mesh i; the mesh and materials are shared, never copied.
class UiMesh : public Graphic {
public:
    struct Model {
        std::shared_ptr<Mesh> mesh;
        std::vector<std::shared_ptr<Material>> materials;
    };

    Model model;
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Share of the rectangle the model's widest extent fills.
    float fill = 0.9f;
};

} // namespace engine
