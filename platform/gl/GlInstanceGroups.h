#pragma once

#include "engine/math/MathTypes.h"
#include "platform/gl/GlDrawList.h"

#include <cstdint>
#include <vector>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace platform {

// Turns a frame's draw list into draw steps, folding repeated moving meshes into instanced draws.
//
// Inside one opaque render queue, mesh items of the same mesh, sub-mesh and look, placed the same way
// round (mirrored or not), form a group; a group of two or more is one step that draws them all from
// per-instance model matrices, taken where its first member stood in the list. Items of one material
// share a look, and so do distinct materials equal in value (shader, keywords, properties, queue), as
// per-object copies of one material are. Everything else stays one step per item, in list order.
//
// Kept between frames, so building the steps of a settled scene allocates nothing.
class GlInstanceGroups {
public:
    struct Step {
        int item = 0;          // into the draw list: the item drawn, or the group's first member
        int firstInstance = 0; // into matrices()
        int instances = 0;     // 0: the item on its own, the old way
        bool mirrored = false;
    };

    void Build(const std::vector<GlDrawList::Item>& items);
    const std::vector<Step>& steps() const { return planned; }
    // Model matrices of every group's instances, a group's contiguous, in step order.
    const std::vector<engine::Matrix4>& matrices() const { return placements; }

    // Whether two materials draw the same: all that reaches the GPU, names and tags aside.
    static bool SameLook(const engine::Material& a, const engine::Material& b);

private:
    struct Candidate {
        const engine::Mesh* mesh = nullptr;
        int subMesh = 0;
        const engine::Material* look = nullptr;
        bool mirrored = false;
        int item = 0;
        int group = 0;
    };

    void PlanQueue(const std::vector<GlDrawList::Item>& items, size_t begin, size_t end);
    void Gather(const std::vector<GlDrawList::Item>& items, size_t begin, size_t end);
    void FormGroups();
    void Emit(const std::vector<GlDrawList::Item>& items, size_t begin, size_t end);
    const engine::Material* LookOf(const engine::Material& material);
    static bool Groupable(const GlDrawList::Item& item);
    static const engine::Matrix4& PlacementOf(const GlDrawList::Item& item);

    std::vector<Step> planned;
    std::vector<engine::Matrix4> placements;
    // Scratch of one queue.
    std::vector<Candidate> candidates;
    std::vector<int> groupOfItem; // by item index minus the queue's first; -1 when not a candidate
    std::vector<int> groupSize;
    std::vector<int> groupFirst; // index of its first candidate once sorted
    std::vector<bool> groupDone;
    std::vector<const engine::Material*> looks; // one material per look met this frame
    const engine::Material* lastMaterial = nullptr;
    const engine::Material* lastLook = nullptr;
};

} // namespace platform
