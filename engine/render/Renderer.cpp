#include "engine/render/Renderer.h"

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

} // namespace engine
