#pragma once

#include "engine/math/MathTypes.h"
#include "platform/gl/GlShaderVariants.h"
#include "platform/gl/GlStaticBatches.h"

#include <vector>

namespace engine {
class Camera;
class Component;
class Material;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
class World;
} // namespace engine

namespace platform {

// What one frame draws in the world, in draw order: render queue first; inside an opaque queue
// (below 3000) by program, then material, then front to back, so state changes stay few and early
// depth rejects the rest; from 3000 on back to front by distance from the camera, as blending needs.
//
// Static mesh renderers (Renderer::isStatic) with opaque materials are not listed one by one: they
// go to the static batches, and each batch is one item.
//
// Gather finds what can be drawn in one walk over the world (a scan per type would cast every
// component once per type); Collect then lists it for the camera.
class GlDrawList {
public:
    enum class Kind { mesh, staticBatch, sprite, text, particles };

    struct Item {
        Kind kind = Kind::mesh;
        const engine::Component* component = nullptr;
        const engine::Material* material = nullptr; // null for 3D text
        int subMesh = 0;
        int queue = 0;
        GlShaderVariants::Key program = 0;
        float distance = 0.0f;
        const GlStaticBatches::Batch* batch = nullptr; // for Kind::staticBatch
    };

    void Gather(const engine::World& world);
    // The first enabled main camera gathered, or null.
    const engine::Camera* mainCamera() const;
    void Collect(const engine::Camera& camera);
    const std::vector<Item>& items() const { return list; }
    // Gradient sprites (GlBackground::IsGradient) to lay over the scene, not in items().
    const std::vector<const engine::Material*>& overlays() const { return overlayList; }
    const GlStaticBatches& staticBatches() const { return batches; }

    static bool Before(const Item& a, const Item& b);

private:
    void Classify(engine::Component& component);
    void AddMeshes(const engine::Vector3& eye);
    void AddMesh(const engine::MeshRenderer& renderer, const engine::Vector3& eye);
    void AddStaticBatches(const engine::Vector3& eye);
    template <class T> void AddOthers(const engine::Vector3& eye, Kind kind, const std::vector<T*>& found);

    std::vector<Item> list;
    std::vector<const engine::Material*> overlayList;
    GlStaticBatches batches;
    // Kept between frames so that collecting does not allocate once the scene has settled.
    std::vector<engine::Component*> components;
    std::vector<engine::Camera*> cameras;
    std::vector<engine::MeshRenderer*> meshRenderers;
    std::vector<engine::SpriteRenderer*> spriteRenderers;
    std::vector<engine::TextMesh*> textMeshes;
    std::vector<engine::ParticleSystem*> particleSystems;
};

} // namespace platform
