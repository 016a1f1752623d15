#include "platform/gl/GlStaticBatches.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "platform/gl/GlBlendState.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>

namespace platform {

bool GlStaticBatches::Batchable(const engine::Material& material) {
    return material.effectiveRenderQueue() < engine::RenderQueue::transparent &&
           !GlBlendState::Of(material, GlBlendState::Opaque()).blends();
}

void GlStaticBatches::Begin() {
    for (const auto& batch : list) batch->members.clear();
}

void GlStaticBatches::Add(const engine::MeshRenderer& renderer, int subMesh) {
    Batch& batch = BatchOf(renderer.materials[static_cast<size_t>(subMesh)]);
    batch.members.push_back({&renderer, renderer.SlotIndex(), renderer.SlotGeneration(), subMesh,
                             renderer.transform().changeStamp(), renderer.mesh.get(),
                             renderer.mesh->version()});
}

void GlStaticBatches::End() {
    DropEmpty();
    for (const auto& batch : list)
        if (batch->members != batch->built) Rebuild(*batch);
}

GlStaticBatches::Batch& GlStaticBatches::BatchOf(const std::shared_ptr<engine::Material>& material) {
    auto found = byMaterial.find(material.get());
    if (found != byMaterial.end()) return *found->second;
    auto batch = std::make_unique<Batch>();
    batch->material = material;
    batch->mesh = std::make_shared<engine::Mesh>("Static " + material->name);
    Batch& added = *batch;
    list.push_back(std::move(batch));
    byMaterial.emplace(material.get(), &added);
    return added;
}

void GlStaticBatches::DropEmpty() {
    auto empty = [](const std::unique_ptr<Batch>& batch) { return batch->members.empty(); };
    for (const auto& batch : list)
        if (empty(batch)) byMaterial.erase(batch->material.get());
    list.erase(std::remove_if(list.begin(), list.end(), empty), list.end());
}

// All members in one pass into the scratch arrays: MeshBuilder::Append would copy the growing mesh
// once per member, and it takes every sub-mesh of a part where a member is one sub-mesh.
void GlStaticBatches::Rebuild(Batch& batch) {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    // An attribute no member has stays off the merged mesh; members without it get what the mesh
    // cache would have given them.
    bool withColors = false, withUvs = false;
    for (const Member& member : batch.members) {
        withColors = withColors || !member.mesh->colors().empty();
        withUvs = withUvs || !member.mesh->uvs().empty();
    }
    batch.pinned.clear();
    for (const Member& member : batch.members) {
        Append(member, withColors, withUvs);
        batch.pinned.push_back(member.renderer->mesh);
    }
    engine::Mesh& mesh = *batch.mesh;
    mesh.Clear();
    mesh.SetVertices(positions);
    mesh.SetNormals(normals);
    if (withColors) mesh.SetColors(colors);
    if (withUvs) mesh.SetUVs(uvs);
    mesh.SetTriangles(indices);
    batch.built = batch.members;
    ++rebuilds;
}

void GlStaticBatches::Append(const Member& member, bool withColors, bool withUvs) {
    const engine::Mesh& mesh = *member.mesh;
    const engine::Matrix4& toWorld = member.renderer->transform().localToWorldMatrix();
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(toWorld));
    const auto base = static_cast<std::uint32_t>(positions.size());
    const auto& source = mesh.vertices();
    for (size_t i = 0; i < source.size(); ++i) {
        positions.emplace_back(toWorld * engine::Vector4(source[i], 1.0f));
        // Left unnormalised: the shader normalises, as it does for the unbatched draw.
        normals.push_back(normalMatrix * (mesh.normals().empty() ? engine::Vector3Up : mesh.normals()[i]));
        if (withColors) colors.push_back(mesh.colors().empty() ? engine::Color(1.0f) : mesh.colors()[i]);
        if (withUvs) uvs.push_back(mesh.uvs().empty() ? engine::Vector2(0.0f) : mesh.uvs()[i]);
    }
    // A mirrored placement turns the winding round; swapping two corners keeps its front faces clockwise.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    const auto& triangles = mesh.triangles(member.subMesh);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        indices.push_back(base + triangles[i]);
        indices.push_back(base + triangles[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + triangles[mirrored ? i + 1 : i + 2]);
    }
}

} // namespace platform
