/*
 * Builds a rail's rolling stock from boxes and leaves its four types switched off below one
 * kinematic root. Build makes the root and the type nodes, BuildSide lays out the pieces of each
 * half-circle, and a piece gets a cached mesh, two colliders and a shadow. Pieces are placed by
 * angle alone: the rail's radius sits in the mesh, the collider centres and the shadow offset, so
 * these must keep using the same value.
 */
#include "content/level/TrainBuilder.h"

#include "content/Palette.h"
#include "content/SceneKit.h"
#include "content/looks/BlobShadow.h"
#include "content/level/PlatformDimensions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "game/track/Train.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace content::TrainBuilder {

namespace Dim = PlatformDimensions;
using engine::Vector3;

namespace {

enum class PieceKind { wagon, head, tail };

// A piece's body in its own frame: along +x (the way the train turns), out at radius on +z.
std::shared_ptr<engine::Mesh> MakePieceMesh(float radius, PieceKind kind) {
    auto mesh = engine::MeshBuilder::Box({Dim::pieceLength, Dim::pieceHeight, Dim::pieceWidth},
                                         {0.0f, Dim::pieceHeight * 0.5f, radius});
    if (kind != PieceKind::wagon) {
        // The cab sits at the leading end of a head, the trailing end of a tail.
        const float cabX = (kind == PieceKind::head ? 1.0f : -1.0f) * Dim::pieceLength * 0.3f;
        // The cab is 1.61 long and centred 1.38 from the middle, so it ends at 2.185, just inside
        // the body's 2.3.
        auto cab = engine::MeshBuilder::Box({Dim::pieceLength * 0.35f, 1.0f, Dim::pieceWidth * 0.9f},
                                            {cabX, Dim::pieceHeight + 0.5f, radius});
        engine::MeshBuilder::Append(*mesh, *cab);
    }
    return mesh;
}

// Meshes are made on first use and then shared across types, sides and platforms, since only the
// radius and the cab change the shape; the type shows in the material. rail must be 0 to 2, as it
// indexes the cache and the radii.
const std::shared_ptr<engine::Mesh>& PieceMesh(int rail, PieceKind kind) {
    static std::array<std::array<std::shared_ptr<engine::Mesh>, 3>, 3> meshes;
    auto& slot = meshes[rail][static_cast<int>(kind)];
    if (!slot) slot = MakePieceMesh(Dim::railRadius[rail], kind);
    return slot;
}

void AddVolumes(engine::Entity& piece, float radius) {
    const Vector3 centre{0.0f, Dim::pieceHeight * 0.5f, radius};
    auto& solid = piece.AddComponent<engine::BoxCollider>();
    solid.SetSize({Dim::pieceLength, Dim::pieceHeight, Dim::pieceWidth});
    solid.SetCenter(centre);
    auto& nearMiss = piece.AddComponent<engine::BoxCollider>();
    nearMiss.isTrigger = true;
    // The trigger comes to 9.6 long and 4.0 wide around a 4.6 by 2.2 body. It shares the solid
    // box's centre, so it reaches out equally at both ends and both sides.
    nearMiss.SetSize({Dim::pieceLength + 2.0f * Dim::nearMissMarginEnds, Dim::pieceHeight + 0.6f,
                      Dim::pieceWidth + 2.0f * Dim::nearMissMarginSide});
    nearMiss.SetCenter(centre);
}

void BuildSide(engine::World& world, engine::Transform& typeRoot, int rail, int type, bool sideB) {
    const bool twoWay = type == 1 || type == 3;
    const int pieces = Dim::piecesPerSide[type];
    const float radius = Dim::railRadius[rail];
    // Arc over radius gives radians, turned here into degrees: 5.2 / 20 is 0.26, about 14.9
    // degrees on the inner rail. The ninth piece of type 3 then stands 8 * 14.9, about 119
    // degrees, behind its head, clear of the other side's head at 180.
    const float stepDegrees = Dim::pieceArc / radius * 57.29578f;
    const float headAngle = sideB ? 180.0f : 0.0f;
    engine::Entity& side = SceneKit::Child(world, sideB ? "B" : "A", typeRoot);
    for (int i = 0; i < pieces; ++i) {
        const PieceKind kind = i == 0 ? PieceKind::head
                               : (twoWay && i == pieces - 1) ? PieceKind::tail
                                                             : PieceKind::wagon;
        const auto material = kind == PieceKind::wagon ? Palette::Wagon(type) : Palette::Locomotive(type);
        // The head leads: a positive turn carries the pieces towards larger angles.
        const float angle = headAngle - stepDegrees * static_cast<float>(i);
        engine::Entity& piece = SceneKit::MeshChild(world, "Piece" + std::to_string(i), side.transform(),
                                                    PieceMesh(rail, kind), material, Vector3{0.0f}, angle);
        AddVolumes(piece, radius);
        BlobShadow::Add(world, piece.transform(), {Dim::pieceLength + 1.4f, Dim::pieceWidth + 1.6f},
                        {0.0f, 0.2f, radius});
    }
}

} // namespace

Tarvik::Train& Build(engine::World& world, engine::Transform& platform, int rail) {
    engine::Entity& root = SceneKit::Child(world, "Train" + std::to_string(rail), platform);
    auto& train = root.AddComponent<Tarvik::Train>();
    root.AddComponent<engine::Rigidbody>().isKinematic = true;
    for (int type = 0; type < 4; ++type) {
        // Only the type a platform picks is ever switched on, so the others cost no volumes.
        engine::Entity& typeRoot = SceneKit::Child(world, "Type" + std::to_string(type), root.transform());
        typeRoot.SetActive(false);
        BuildSide(world, typeRoot.transform(), rail, type, false);
        BuildSide(world, typeRoot.transform(), rail, type, true);
    }
    return train;
}

} // namespace content::TrainBuilder
