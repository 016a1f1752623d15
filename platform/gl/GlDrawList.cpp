/*
 * Builds the sorted list of things to draw for a camera. Gather sorts the world's components into
 * one list per type, and Collect then turns the active ones into items with a queue, a distance
 * and a material. Static mesh slots go through the batches and come back as one item per batch,
 * while gradient sprites go to a separate overlay list. Gather has to run before Collect, which
 * reads only what was gathered.
 */
#include "platform/gl/GlDrawList.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "platform/gl/GlBackground.h"

#include <algorithm>
#include <functional>

namespace platform {

namespace {

const engine::Material* MaterialOf(const engine::SpriteRenderer& sprite) {
    return sprite.sharedMaterial().get();
}
// Gives AddOthers the same call for all three types. Text has no material here, so it lands in the
// transparent queue.
const engine::Material* MaterialOf(const engine::TextMesh&) { return nullptr; }
const engine::Material* MaterialOf(const engine::ParticleSystem& particles) { return particles.material.get(); }

} // namespace

// The lists hold plain pointers, so they are good only while the components live. Gather again
// after components are added or destroyed.
void GlDrawList::Gather(const engine::World& world) {
    components.clear();
    cameras.clear();
    meshRenderers.clear();
    spriteRenderers.clear();
    textMeshes.clear();
    particleSystems.clear();
    world.FindObjectsOfType(components);
    for (engine::Component* component : components) Classify(*component);
}

// A renderer that is neither a mesh nor a sprite is dropped, as it has no list to go to. Whether a
// drawable is enabled is not asked here but when items are made.
void GlDrawList::Classify(engine::Component& component) {
    if (auto* renderer = dynamic_cast<engine::Renderer*>(&component)) {
        if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer))
            meshRenderers.push_back(mesh);
        else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer))
            spriteRenderers.push_back(sprite);
    } else if (auto* text = dynamic_cast<engine::TextMesh*>(&component)) {
        textMeshes.push_back(text);
    } else if (auto* particles = dynamic_cast<engine::ParticleSystem*>(&component)) {
        particleSystems.push_back(particles);
    } else if (auto* camera = dynamic_cast<engine::Camera*>(&component)) {
        cameras.push_back(camera);
    }
}

// The first enabled camera marked as main wins; without one the result is null.
const engine::Camera* GlDrawList::mainCamera() const {
    auto found = std::find_if(cameras.begin(), cameras.end(), [](const engine::Camera* camera) {
        return camera->isMain && camera->enabled();
    });
    return found == cameras.end() ? nullptr : *found;
}

// Rebuilds both lists for this camera, since distances depend on where it stands. Only list is
// sorted; overlays keep the order in which their sprites were found.
void GlDrawList::Collect(const engine::Camera& camera) {
    list.clear();
    overlayList.clear();
    engine::Vector3 eye = camera.transform().position();
    AddMeshes(eye);
    AddOthers(eye, Kind::sprite, spriteRenderers);
    AddOthers(eye, Kind::text, textMeshes);
    AddOthers(eye, Kind::particles, particleSystems);
    std::sort(list.begin(), list.end(), Before);
}

void GlDrawList::AddMeshes(const engine::Vector3& eye) {
    batches.Begin();
    for (const engine::MeshRenderer* renderer : meshRenderers)
        if (renderer->isActiveAndEnabled() && renderer->mesh) AddMesh(*renderer, eye);
    // The batches are closed before AddStaticBatches reads them, and all static slots have to be
    // added by then.
    batches.End();
    AddStaticBatches(eye);
}

void GlDrawList::AddMesh(const engine::MeshRenderer& renderer, const engine::Vector3& eye) {
    const engine::Matrix4& placement = renderer.transform().localToWorldMatrix();
    // Distance is measured to the middle of the bounds, not to the entity's origin, which may lie
    // far from the visible shape. The 1 in the fourth component makes the matrix apply its
    // translation too.
    engine::Vector3 centre(placement * engine::Vector4(renderer.mesh->bounds().center, 1.0f));
    float distance = glm::distance(eye, centre);
    // A slot needs both a material and a submesh: three materials on a mesh with two submeshes
    // give two slots.
    int slots = std::min(static_cast<int>(renderer.materials.size()), renderer.mesh->subMeshCount());
    for (int slot = 0; slot < slots; ++slot) {
        const engine::Material* material = renderer.materials[static_cast<size_t>(slot)].get();
        if (!material) continue;
        // Decided per slot, so one static renderer can have some slots batched and others drawn on
        // their own.
        if (renderer.isStatic && GlStaticBatches::Batchable(*material)) {
            batches.Add(renderer, slot);
            continue;
        }
        list.push_back({Kind::mesh, &renderer, material, slot, material->effectiveRenderQueue(),
                        GlShaderVariants::KeyOf(material->keywords()), distance, nullptr});
    }
}

void GlDrawList::AddStaticBatches(const engine::Vector3& eye) {
    for (const auto& batch : batches.batches()) {
        if (batch->mesh->triangleCount() == 0) continue;
        const engine::Material& material = *batch->material;
        // A batch has no transform of its own here, so its bounds centre is taken as a world
        // position. The item borrows the batch pointer, which batches keeps owning.
        float distance = glm::distance(eye, batch->mesh->bounds().center);
        list.push_back({Kind::staticBatch, nullptr, &material, 0, material.effectiveRenderQueue(),
                        GlShaderVariants::KeyOf(material.keywords()), distance, batch.get()});
    }
}

// Shared by sprites, texts and particles. Distance is taken from the entity's position, as no
// bounds are used for these. Their program key is 0, so it does not tell them apart in the sort.
template <class T>
void GlDrawList::AddOthers(const engine::Vector3& eye, Kind kind, const std::vector<T*>& found) {
    for (const T* component : found) {
        if (!component->isActiveAndEnabled()) continue;
        const engine::Material* material = MaterialOf(*component);
        if (kind == Kind::sprite && material && GlBackground::IsGradient(*material)) {
            overlayList.push_back(material);
            continue;
        }
        // Without a material of their own these are see-through by nature: draw them with the blended.
        int queue = material ? material->effectiveRenderQueue() : engine::RenderQueue::transparent;
        float distance = glm::distance(eye, component->transform().position());
        list.push_back({kind, component, material, 0, queue, 0, distance, nullptr});
    }
}

// Orders by queue first. Below the transparent queue, items with the same program and material are
// put side by side to save state changes, and nearer ones come first so the depth test can reject
// what they hide.
bool GlDrawList::Before(const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    // Blended items go far to near, as each mixes with what is already drawn: one at distance 12
    // comes before one at 5. Program and material must not be compared first, or that order would
    // break.
    if (a.queue >= engine::RenderQueue::transparent) return a.distance > b.distance;
    if (a.program != b.program) return a.program < b.program;
    // std::less gives a consistent order even for pointers to unrelated objects, where a plain <
    // promises none and std::sort needs one.
    if (a.material != b.material) return std::less<const engine::Material*>()(a.material, b.material);
    return a.distance < b.distance;
}

} // namespace platform
