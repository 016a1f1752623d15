/*
 * Hangs a flat quad on the parent and returns it. The plane measures one unit each way, so the
 * local scale is the shadow's size itself, with size.y going to z.
 */
#include "content/looks/BlobShadow.h"

#include "content/Palette.h"
#include "content/SceneKit.h"
#include "engine/render/MeshBuilder.h"

namespace content::BlobShadow {

engine::Entity& Add(engine::World& world, engine::Transform& parent, const engine::Vector2& size,
                    const engine::Vector3& centre) {
    static const auto mesh = engine::MeshBuilder::Plane(1.0f, 1.0f);
    engine::Entity& shadow = SceneKit::MeshChild(world, "Shadow", parent, mesh, Palette::BlobShadow(), centre);
    shadow.transform().SetLocalScale({size.x, 1.0f, size.y});
    return shadow;
}

} // namespace content::BlobShadow
