#pragma once

#include "engine/math/MathTypes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
} // namespace engine

namespace platform {

// The static mesh renderers' sub-meshes merged into one world-space mesh per material, so that all
// the still geometry of one material costs one draw call. The material also fixes the shader
// variant, so this is one batch per (variant, material).
//
// Every frame the draw list hands over the static sub-meshes it would draw: Begin, Add for each,
// End. A batch is rebuilt only when its members differ from the ones it was built from: one added,
// one gone (destroyed, switched off, deactivated), a placement's changeStamp or a mesh's version
// moved. Comparing those short records is all an unchanged frame costs, and it allocates nothing.
//
// Blended materials stay out (Batchable): they must sort back to front one by one.
class GlStaticBatches {
public:
    // What one sub-mesh of a renderer looked like when it was handed over.
    struct Member {
        const engine::MeshRenderer* renderer = nullptr;
        // The renderer's object slot: a new renderer at a dead one's address has another.
        std::uint32_t slotIndex = 0;
        std::uint32_t slotGeneration = 0;
        int subMesh = 0;
        std::uint64_t placementStamp = 0;
        const engine::Mesh* mesh = nullptr;
        std::uint64_t meshVersion = 0;

        bool operator==(const Member&) const = default;
    };

    struct Batch {
        std::shared_ptr<engine::Material> material;
        // World space, one sub-mesh; drawn with the identity placement.
        std::shared_ptr<engine::Mesh> mesh;
        std::vector<Member> members; // handed over this frame
        std::vector<Member> built;   // what mesh was built from
        // The members' meshes stay alive while they are built in, so a changed one cannot pass as
        // unchanged by turning up at the same address.
        std::vector<std::shared_ptr<const engine::Mesh>> pinned;
    };

    GlStaticBatches() = default;
    GlStaticBatches(const GlStaticBatches&) = delete;
    GlStaticBatches& operator=(const GlStaticBatches&) = delete;

    // Opaque materials only; a blended one draws its sub-meshes on their own.
    static bool Batchable(const engine::Material& material);

    void Begin();
    // Sub-mesh `subMesh` of renderer, with the material of that slot (which must be Batchable).
    void Add(const engine::MeshRenderer& renderer, int subMesh);
    // Rebuilds the batches whose members changed and drops the ones left without members.
    void End();

    const std::vector<std::unique_ptr<Batch>>& batches() const { return list; }
    // Batch rebuilds since construction.
    int rebuildCount() const { return rebuilds; }

private:
    Batch& BatchOf(const std::shared_ptr<engine::Material>& material);
    void Rebuild(Batch& batch);
    void Append(const Member& member, bool withColors, bool withUvs);
    void DropEmpty();

    std::vector<std::unique_ptr<Batch>> list;
    std::unordered_map<const engine::Material*, Batch*> byMaterial;
    // Scratch of the rebuilds, kept for the next one.
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
    int rebuilds = 0;
};

} // namespace platform
