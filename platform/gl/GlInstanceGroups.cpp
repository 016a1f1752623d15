/*
 * Splits the draw list into runs of equal queue and turns each run into steps. For opaque runs,
 * Gather collects the candidates, FormGroups sorts them so that a group's members lie side by
 * side, and Emit walks the run in list order, writing steps and matrices. Runs from the
 * transparent queue on get one step per item. The per-queue scratch is refilled for each run,
 * while the table of looks lasts for one Build. The list must arrive sorted by queue, because
 * items of one queue that lie apart would not be grouped.
 */
#include "platform/gl/GlInstanceGroups.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "platform/gl/GlStaticBatches.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace platform {

void GlInstanceGroups::Build(const std::vector<GlDrawList::Item>& items) {
    planned.clear();
    placements.clear();
    looks.clear();
    // Remembered looks hold for one list only: by the next frame a material may have changed, or
    // another may live at its address.
    lastMaterial = lastLook = nullptr;
    size_t begin = 0;
    while (begin < items.size()) {
        size_t end = begin;
        while (end < items.size() && items[end].queue == items[begin].queue) ++end;
        if (items[begin].queue < engine::RenderQueue::transparent) {
            PlanQueue(items, begin, end);
        } else {
            // Blended queues keep their back-to-front order, one item at a time.
            for (size_t i = begin; i < end; ++i) planned.push_back({static_cast<int>(i), 0, 0, false});
        }
        begin = end;
    }
}

// A material property added later that reaches the GPU has to be compared here too, or objects
// differing in it would be drawn with one look.
bool GlInstanceGroups::SameLook(const engine::Material& a, const engine::Material& b) {
    if (&a == &b) return true;
    // Sizes first: most different materials part there without walking a map.
    if (a.renderQueue != b.renderQueue || a.keywords().size() != b.keywords().size() ||
        a.colors().size() != b.colors().size() || a.numbers().size() != b.numbers().size() ||
        a.textures().size() != b.textures().size())
        return false;
    return a.colors() == b.colors() && a.numbers() == b.numbers() && a.textures() == b.textures() &&
           a.keywords() == b.keywords() && a.shader == b.shader;
}

void GlInstanceGroups::PlanQueue(const std::vector<GlDrawList::Item>& items, size_t begin, size_t end) {
    Gather(items, begin, end);
    FormGroups();
    Emit(items, begin, end);
}

void GlInstanceGroups::Gather(const std::vector<GlDrawList::Item>& items, size_t begin, size_t end) {
    candidates.clear();
    groupOfItem.assign(end - begin, -1);
    for (size_t i = begin; i < end; ++i) {
        const GlDrawList::Item& item = items[i];
        if (!Groupable(item)) continue;
        const auto& renderer = static_cast<const engine::MeshRenderer&>(*item.component);
        // A negative determinant means the placement flips the triangles' winding: scale (-1, 1,
        // 1) gives -1, while (-1, -1, 1) gives 1 and does not flip. One draw has a single
        // front-face setting, so the two sorts cannot share it.
        bool mirrored = glm::determinant(glm::mat3(PlacementOf(item))) < 0.0f;
        candidates.push_back(
            {renderer.mesh.get(), item.subMesh, LookOf(*item.material), mirrored, static_cast<int>(i), 0});
    }
}

void GlInstanceGroups::FormGroups() {
    auto key = [](const Candidate& c) { return std::tuple(c.mesh, c.subMesh, c.look, c.mirrored, c.item); };
    // Pointers only need some fixed order here; the item index keeps a group's members in list order.
    std::sort(candidates.begin(), candidates.end(),
              [&key](const Candidate& a, const Candidate& b) { return key(a) < key(b); });
    groupSize.clear();
    groupFirst.clear();
    groupDone.clear();
    for (size_t k = 0; k < candidates.size(); ++k) {
        Candidate& c = candidates[k];
        const Candidate* before = k > 0 ? &candidates[k - 1] : nullptr;
        // The item index, though part of the sort key, is left out here; otherwise every candidate
        // would open its own group. Sorted keys A, A, B give groupSize {2, 1} and groupFirst {0,
        // 2}.
        if (!before || before->mesh != c.mesh || before->subMesh != c.subMesh || before->look != c.look ||
            before->mirrored != c.mirrored) {
            groupSize.push_back(0);
            groupFirst.push_back(static_cast<int>(k));
            groupDone.push_back(false);
        }
        c.group = static_cast<int>(groupSize.size()) - 1;
        ++groupSize.back();
    }
}

void GlInstanceGroups::Emit(const std::vector<GlDrawList::Item>& items, size_t begin, size_t end) {
    for (const Candidate& c : candidates) groupOfItem[static_cast<size_t>(c.item) - begin] = c.group;
    for (size_t i = begin; i < end; ++i) {
        const int group = groupOfItem[i - begin];
        // A group of one gains nothing from instancing, so it is planned like an item that was no
        // candidate and adds no matrix.
        if (group < 0 || groupSize[static_cast<size_t>(group)] < 2) {
            planned.push_back({static_cast<int>(i), 0, 0, false});
            continue;
        }
        // The step of the group's first member already draws this item.
        if (groupDone[static_cast<size_t>(group)]) continue;
        groupDone[static_cast<size_t>(group)] = true;
        const int first = groupFirst[static_cast<size_t>(group)];
        const int size = groupSize[static_cast<size_t>(group)];
        // The matrix count is read before the loop below appends, which makes it the group's first
        // instance: groups of 3 and 2 start at 0 and 3. The first candidate's mirrored flag holds
        // for the whole group, being part of its key.
        planned.push_back({static_cast<int>(i), static_cast<int>(placements.size()), size,
                           candidates[static_cast<size_t>(first)].mirrored});
        for (int k = first; k < first + size; ++k)
            placements.push_back(
                PlacementOf(items[static_cast<size_t>(candidates[static_cast<size_t>(k)].item)]));
    }
}

const engine::Material* GlInstanceGroups::LookOf(const engine::Material& material) {
    // The list runs material by material, so the last answer is usually the one asked for again.
    if (&material == lastMaterial) return lastLook;
    // The first material met with a given look stands for all its equals, so FormGroups can
    // compare looks by pointer alone.
    auto found = std::find_if(looks.begin(), looks.end(), [&material](const engine::Material* look) {
        return SameLook(*look, material);
    });
    if (found == looks.end()) {
        looks.push_back(&material);
        found = looks.end() - 1;
    }
    lastMaterial = &material;
    lastLook = *found;
    return lastLook;
}

// Below the blended queues nothing is drawn in depth order, so blended materials there (blob
// shadows) group as well as opaque ones.
bool GlInstanceGroups::Groupable(const GlDrawList::Item& item) {
    // Gather and PlacementOf cast the component to MeshRenderer on the strength of this kind test.
    return item.kind == GlDrawList::Kind::mesh && item.material &&
           item.material->effectiveRenderQueue() < engine::RenderQueue::transparent;
}

const engine::Matrix4& GlInstanceGroups::PlacementOf(const GlDrawList::Item& item) {
    return static_cast<const engine::MeshRenderer&>(*item.component).transform().localToWorldMatrix();
}

} // namespace platform
