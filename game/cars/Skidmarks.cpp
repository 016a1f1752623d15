#include "game/cars/Skidmarks.h"

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/math/VectorMath.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/InstanceLookup.h"

#include <algorithm>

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
    quadsAtLastRebuild = 0;
    ZeroMeshArrays();
    HandArraysToMesh();
    mesh->Clear();
}

void Skidmarks::LateUpdate() {
    if (updated) RebuildMesh();
}

void Skidmarks::RebuildMesh() {
    updated = false;
    const int ring = static_cast<int>(skidmarks.size());
    const int filled = std::min(numMarks, ring);
    // Until the ring wraps, sections never change once their quad is written (a strip's first
    // point only gets its edges from the second, whose quad is new): only new slots add quads,
    // and they come last. After the wrap old quads drop out, so everything is walked again.
    const bool appendOnly = numMarks <= ring && marksAtLastRebuild <= numMarks;
    const int firstSlot = appendOnly ? marksAtLastRebuild : 0;
    int quad = appendOnly ? quadsAtLastRebuild : 0;
    const int firstQuad = quad;
    for (int slot = firstSlot; slot < filled; ++slot) {
        const MarkSection& cur = skidmarks[static_cast<size_t>(slot)];
        // Drawn only while its previous point is newer than the oldest mark still in the ring.
        if (cur.lastIndex != -1 && cur.lastIndex > numMarks - ring)
            WriteQuad(quad++, skidmarks[static_cast<size_t>(cur.lastIndex % ring)], cur);
    }
    marksAtLastRebuild = numMarks;
    quadsAtLastRebuild = quad;
    HandQuadsToMesh(firstQuad, quad);
}

void Skidmarks::WriteQuad(int quad, const MarkSection& last, const MarkSection& cur) {
    const size_t v = 4 * static_cast<size_t>(quad);
    vertices[v] = last.posl;
    vertices[v + 1] = last.posr;
    vertices[v + 2] = cur.posl;
    vertices[v + 3] = cur.posr;
    colors[v] = colors[v + 1] = engine::Color{0.0f, 0.0f, 0.0f, last.intensity};
    colors[v + 2] = colors[v + 3] = engine::Color{0.0f, 0.0f, 0.0f, cur.intensity};
}

// Only the quads of this rebuild changed; the rest of the mesh's arrays already hold what ours
// hold (entries past the last quad keep earlier rebuilds' contents on both sides).
void Skidmarks::HandQuadsToMesh(int firstQuad, int quads) {
    if (mesh->vertexCount() != static_cast<int>(vertices.size())) {
        HandArraysToMesh();
        return;
    }
    const auto from = static_cast<std::ptrdiff_t>(4 * firstQuad), to = static_cast<std::ptrdiff_t>(4 * quads);
    std::copy(vertices.begin() + from, vertices.begin() + to, mesh->EditVertices().begin() + from);
    std::copy(colors.begin() + from, colors.begin() + to, mesh->EditColors().begin() + from);
    mesh->RecalculateBounds();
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
