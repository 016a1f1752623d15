#include "game/cars/Skidmarks.h"

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/math/VectorMath.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/InstanceLookup.h"

#include <algorithm>
#include <limits>

namespace Tarvik {

using engine::Vector3;

Skidmarks* Skidmarks::Instance() {
    static engine::Ref<Skidmarks> cache;
    return FindInstance(cache, "Skidmarks");
}

Skidmarks::Skidmarks() : mesh(std::make_shared<engine::Mesh>("Skidmarks")) {
    mesh->MarkDynamic();
    MakeArrays();
}

void Skidmarks::Awake() {
    // The scene may have changed the ring's size after construction.
    if (static_cast<int>(skidmarks.size()) != maxMarks) MakeArrays();
    if (auto* renderer = entity().GetComponent<engine::MeshRenderer>()) renderer->mesh = mesh;
}

void Skidmarks::MakeArrays() {
    const size_t ring = static_cast<size_t>(std::max(maxMarks, 1));
    skidmarks.assign(ring, MarkSection{});
    ZeroMeshArrays();
}

void Skidmarks::ZeroMeshArrays() {
    const size_t ring = skidmarks.size();
    vertices.assign(4 * ring, Vector3{0.0f});
    colors.assign(4 * ring, engine::Color{0.0f});
    quadFrom.assign(ring, std::numeric_limits<int>::max());
    const size_t blocks = (ring + blockQuads - 1) / blockQuads;
    blockLow.assign(blocks, Vector3{0.0f});
    blockHigh.assign(blocks, Vector3{0.0f});
    blockEdited.assign(blocks, 0);
    // A quad's corners and indices depend on its number alone, so they are laid down once here;
    // quads not drawn yet have all four corners at the origin and cover nothing.
    uvs.resize(4 * ring);
    triangles.resize(6 * ring);
    for (size_t quad = 0; quad < ring; ++quad) {
        const size_t v = 4 * quad;
        uvs[v] = v200;
        uvs[v + 1] = v210;
        uvs[v + 2] = v201;
        uvs[v + 3] = v211;
        const auto first = static_cast<std::uint32_t>(v);
        const std::uint32_t corners[6] = {first, first + 2, first + 1, first + 2, first + 3, first + 1};
        std::copy(std::begin(corners), std::end(corners), triangles.begin() + static_cast<std::ptrdiff_t>(6 * quad));
    }
}

MarkSection& Skidmarks::Section(int markNumber) {
    const int ring = static_cast<int>(skidmarks.size());
    return skidmarks[static_cast<size_t>((markNumber % ring + ring) % ring)];
}

int Skidmarks::AddSkidMark(const Vector3& pos, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0.0f) return -1;
    Vector3 ground = pos;
    if (useFixedYPos) ground.y = fixedYPos;

    MarkSection& cur = Section(numMarks);
    cur.pos = ground + defaultUp * groundOffset;
    if (lastIndex != -1 && engine::VectorMath::Distance(cur.pos, Section(lastIndex).pos) < minDistance)
        return lastIndex;
    cur.intensity = intensity;
    cur.lastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& last = Section(lastIndex);
        const Vector3 side = engine::VectorMath::Normalized(glm::cross(cur.pos - last.pos, defaultUp));
        cur.posl = cur.pos + side * (markWidth * 0.5f);
        cur.posr = cur.pos - side * (markWidth * 0.5f);
        // A strip's first point has no direction of its own: its edges collapse onto the second
        // point's, so the visible strip starts there.
        if (last.lastIndex == -1) {
            last.posl = cur.posl;
            last.posr = cur.posr;
        }
    }
    updated = true;
    return numMarks++;
}

void Skidmarks::ClearSkidmarks() {
    numMarks = 0;
    marksAtLastRebuild = 0;
    ZeroMeshArrays();
    HandArraysToMesh();
    mesh->Clear();
}

void Skidmarks::LateUpdate() {
    if (updated) RebuildMesh();
}

// A quad changes only when a new point takes its slot, or when the point before its own leaves
// the ring (it is drawn only while that point is newer than the oldest mark still in the ring):
// those slots are written again, the rest of both arrays already hold what they should.
void Skidmarks::RebuildMesh() {
    updated = false;
    if (mesh->vertexCount() != static_cast<int>(vertices.size())) HandArraysToMesh();
    const std::span<Vector3> meshVertices = mesh->EditVertices();
    const std::span<engine::Color> meshColors = mesh->EditColors();
    const int ring = static_cast<int>(skidmarks.size());
    for (int mark = std::max(marksAtLastRebuild, numMarks - ring); mark < numMarks; ++mark)
        WriteSlot(mark % ring, meshVertices, meshColors);
    const int oldest = numMarks - ring;
    for (int slot = 0; slot < ring; ++slot)
        if (quadFrom[static_cast<size_t>(slot)] <= oldest) WriteSlot(slot, meshVertices, meshColors);
    marksAtLastRebuild = numMarks;
    UpdateBounds();
}

void Skidmarks::WriteSlot(int slot, std::span<Vector3> meshVertices, std::span<engine::Color> meshColors) {
    const int ring = static_cast<int>(skidmarks.size());
    const MarkSection& cur = skidmarks[static_cast<size_t>(slot)];
    const bool draw = cur.lastIndex != -1 && cur.lastIndex > numMarks - ring;
    const size_t v = 4 * static_cast<size_t>(slot);
    if (draw) {
        const MarkSection& last = skidmarks[static_cast<size_t>(cur.lastIndex % ring)];
        vertices[v] = last.posl;
        vertices[v + 1] = last.posr;
        vertices[v + 2] = cur.posl;
        vertices[v + 3] = cur.posr;
        colors[v] = colors[v + 1] = engine::Color{0.0f, 0.0f, 0.0f, last.intensity};
        colors[v + 2] = colors[v + 3] = engine::Color{0.0f, 0.0f, 0.0f, cur.intensity};
    } else {
        std::fill_n(vertices.begin() + static_cast<std::ptrdiff_t>(v), 4, Vector3{0.0f});
        std::fill_n(colors.begin() + static_cast<std::ptrdiff_t>(v), 4, engine::Color{0.0f});
    }
    std::copy_n(vertices.begin() + static_cast<std::ptrdiff_t>(v), 4, meshVertices.begin() + static_cast<std::ptrdiff_t>(v));
    std::copy_n(colors.begin() + static_cast<std::ptrdiff_t>(v), 4, meshColors.begin() + static_cast<std::ptrdiff_t>(v));
    quadFrom[static_cast<size_t>(slot)] = draw ? cur.lastIndex : std::numeric_limits<int>::max();
    blockEdited[static_cast<size_t>(slot / blockQuads)] = 1;
}

// The same bounds as measuring every vertex, from the blocks' own.
void Skidmarks::UpdateBounds() {
    if (vertices.empty()) return;
    for (size_t block = 0; block < blockEdited.size(); ++block) {
        if (!blockEdited[block]) continue;
        blockEdited[block] = 0;
        const size_t from = 4 * blockQuads * block, to = std::min(vertices.size(), from + 4 * blockQuads);
        Vector3 low = vertices[from], high = low;
        for (size_t i = from + 1; i < to; ++i) {
            low = glm::min(low, vertices[i]);
            high = glm::max(high, vertices[i]);
        }
        blockLow[block] = low;
        blockHigh[block] = high;
    }
    Vector3 low = blockLow.front(), high = blockHigh.front();
    for (size_t block = 1; block < blockLow.size(); ++block) {
        low = glm::min(low, blockLow[block]);
        high = glm::max(high, blockHigh[block]);
    }
    mesh->SetBounds(engine::Bounds::MinMax(low, high));
}

// The array sizes never change between clears, so the mesh keeps its storage and takes the new
// contents in place; clearing it first would give its index list away on every rebuild.
void Skidmarks::HandArraysToMesh() {
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->SetColors(colors);
    mesh->SetUVs(uvs);
}

} // namespace Tarvik
