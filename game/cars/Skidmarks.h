#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Mesh.h"
#include "game/cars/MarkSection.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Tarvik {

// Every wheel strip of every car as one dynamic mesh. Points live in a ring of maxMarks sections:
// mark number n sits in slot n mod maxMarks, so the oldest points are overwritten once it is full.
// Two consecutive points of a strip make one quad whose opacity follows the points' intensities;
// quad n belongs to slot n (a point that draws nothing leaves its quad at the origin).
class Skidmarks : public engine::Component {
public:
    static Skidmarks* Instance();

    engine::Vector3 defaultUp{0.0f, -1.0f, 0.0f};
    std::shared_ptr<engine::Mesh> mesh;
    engine::Vector2 v200{0.0f, 0.0f};
    engine::Vector2 v201{0.0f, 1.0f};
    engine::Vector2 v210{1.0f, 0.0f};
    engine::Vector2 v211{1.0f, 1.0f};
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> triangles;
    int marksAtLastRebuild = 0;
    int maxMarks = 1024;
    float markWidth = 0.275f;
    float groundOffset = 0.02f;
    float minDistance = 0.1f;
    bool useFixedYPos = false;
    float fixedYPos = 0.0f;
    int numMarks = 0;
    std::vector<MarkSection> skidmarks;
    bool updated = false;

    Skidmarks();

    // Adds a point to a strip; pass -1 to start one, else the number this returned for the strip's
    // previous point. Answers the number to pass with the next point (-1 for a negative intensity).
    int AddSkidMark(const engine::Vector3& pos, float intensity, int lastIndex);
    void ClearSkidmarks();

    void Awake() override;
    void LateUpdate() override;

private:
    // The ring at maxMarks sections and the mesh arrays to match, all zeroed.
    void MakeArrays();
    // Storage is reused while the ring keeps its size.
    void ZeroMeshArrays();
    MarkSection& Section(int markNumber);
    void RebuildMesh();
    // The slot's quad as its point stands now, in our arrays and the mesh's.
    void WriteSlot(int slot, std::span<engine::Vector3> meshVertices, std::span<engine::Color> meshColors);
    void HandArraysToMesh();
    void UpdateBounds();

    // The previous point's number of each slot's quad as last written, or the largest int when it
    // is not drawn: the quad drops out once that point is no newer than the oldest in the ring.
    std::vector<int> quadFrom;
    // Bounds of the vertices block by block (blockQuads quads each); only edited blocks are measured again.
    static constexpr int blockQuads = 16;
    std::vector<engine::Vector3> blockLow;
    std::vector<engine::Vector3> blockHigh;
    std::vector<char> blockEdited;
};

} // namespace Tarvik
