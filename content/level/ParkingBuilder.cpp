#include "content/level/ParkingBuilder.h"

#include "content/Palette.h"
#include "content/SceneKit.h"
#include "content/level/ParkingLayout.h"
#include "content/level/PlatformDimensions.h"
#include "engine/render/MeshBuilder.h"
#include "game/track/Parking.h"

#include <string>

namespace content::ParkingBuilder {

namespace Dim = PlatformDimensions;
using SceneKit::Child;
using SceneKit::MakeStatic;
using SceneKit::MeshChild;

namespace {

// A painted bay outline, the car's size and a little more: flat strips, as paint is (only their tops
// are ever seen, and a lot holds many bays).
std::shared_ptr<engine::Mesh> BayMesh() {
    static const auto mesh = [] {
        const float length = 5.0f, width = 2.6f, line = 0.18f;
        auto strip = [](float x, float z) { return glm::translate(engine::Matrix4(1.0f), engine::Vector3(x, 0.01f, z)); };
        auto bay = std::make_shared<engine::Mesh>("Bay");
        engine::MeshBuilder::Append(*bay, *engine::MeshBuilder::Plane(length, line), strip(0.0f, width * 0.5f));
        engine::MeshBuilder::Append(*bay, *engine::MeshBuilder::Plane(length, line), strip(0.0f, -width * 0.5f));
        engine::MeshBuilder::Append(*bay, *engine::MeshBuilder::Plane(line, width), strip(length * 0.5f, 0.0f));
        return bay;
    }();
    return mesh;
}

// One column of markers; cars park across the road, nose out to the side.
void BuildColumn(engine::World& world, engine::Transform& group, float x) {
    const float yaw = x < 0.0f ? -90.0f : 90.0f;
    for (int k = 0; k < Dim::placesPerColumn; ++k) {
        const float z = (static_cast<float>(k) - (Dim::placesPerColumn - 1) * 0.5f) * Dim::placeSpacingZ;
        engine::Entity& place = Child(world, "Place" + std::to_string(k), group, {x, 0.0f, z}, yaw);
        // The bay is drawn along the car's length, which is the marker's forward axis.
        MakeStatic(MeshChild(world, "Bay", place.transform(), BayMesh(), Palette::LotLine(),
                             {0.0f, 0.08f, 0.0f}, -90.0f));
    }
}

} // namespace

Tarvik::Parking& Build(engine::World& world, engine::Transform& platform) {
    engine::Entity& circle = MeshChild(world, "ParkingCircle", platform,
                                       engine::MeshBuilder::Cylinder(Dim::lotRadius, 0.1f, 48), Palette::Lot(),
                                       {0.0f, 0.02f, 0.0f});
    static const auto rim = [] {
        auto ring = engine::MeshBuilder::Ring(Dim::lotRadius - 0.5f, Dim::lotRadius, 48);
        for (engine::Vector2& uv : ring->EditUVs()) uv.x *= 12.0f; // 48 dashes around
        return ring;
    }();
    engine::Entity& margin = MeshChild(world, "ParkingMargin", platform, rim, Palette::LotMargin(), {0.0f, 0.09f, 0.0f});
    // The lot scales both once as the level is set up; after that they stay put.
    MakeStatic(circle);
    MakeStatic(margin);

    engine::Entity& lot = Child(world, "Parking", circle.transform(), {0.0f, 0.0f, 0.0f});
    for (float side : {-1.0f, 1.0f}) {
        engine::Entity& half = Child(world, side < 0 ? "Left" : "Right", lot.transform());
        BuildColumn(world, Child(world, "Inner", half.transform()).transform(), side * Dim::placeInnerX);
        BuildColumn(world, Child(world, "Outer", half.transform()).transform(), side * Dim::placeOuterX);
    }

    auto& parking = lot.AddComponent<Tarvik::Parking>();
    parking.parkingTypeOrder = ParkingLayout::order;
    parking.parkingTypeScale = ParkingLayout::circleScale;
    parking.parkingMarginToScale = &margin.transform();
    return parking;
}

} // namespace content::ParkingBuilder
