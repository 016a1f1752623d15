/*
 * Manages a renderer's material slots and computes its box in world space. MaterialInstance puts a
 * private copy into the slot in place of the shared material and returns that same copy on later
 * calls, until another material is set there.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    if (materials.empty())
        materials.push_back(std::move(value));
    else
        materials.front() = std::move(value);
}

std::shared_ptr<Material> Renderer::MaterialInstance(size_t slot) {
    if (slot >= materials.size() || !materials[slot]) return nullptr;
    if (instances.size() <= slot) instances.resize(materials.size());
    // A weak pointer cannot be fooled by a new material at a freed copy's address.
    if (instances[slot].lock() == materials[slot]) return materials[slot];
    auto copy = std::make_shared<Material>(*materials[slot]);
    copy->name += " (Instance)";
    instances[slot] = copy;
    materials[slot] = copy;
    return copy;
}

Bounds Renderer::bounds() const {
    const Bounds local = LocalBounds();
    const Matrix4& toWorld = transform().localToWorldMatrix();
    const Vector3 lo = local.min(), hi = local.max();
    Bounds world{Vector3(toWorld * Vector4(lo, 1.0f)), Vector3{0.0f}};
    // A rotation can make any corner the outermost, so all eight are taken. Bits 0, 1 and 2 choose
    // the high x, y and z: corner 5 is hi.x, lo.y, hi.z.
    for (int corner = 1; corner < 8; ++corner) {
        const Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        world.Encapsulate(Vector3(toWorld * Vector4(p, 1.0f)));
    }
    return world;
}

} // namespace engine
