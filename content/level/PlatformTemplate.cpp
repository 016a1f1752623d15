#include "content/level/PlatformTemplate.h"

#include "content/Palette.h"
#include "content/SceneKit.h"
#include "content/effects/Effects.h"
#include "content/level/BarrierBuilder.h"
#include "content/level/ParkingBuilder.h"
#include "content/level/PlatformDimensions.h"
#include "content/level/TrainBuilder.h"
#include "engine/math/PortableMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "game/cars/CarOrganizer.h"
#include "game/cars/StartToAimPlace.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefab.h"
#include "game/scoring/PlatformParticles.h"
#include "game/track/Parking.h"
#include "game/track/Szlaban.h"
#include "game/track/Train.h"

#include <glm/glm.hpp>

#include <array>
#include <cmath>
#include <string>

namespace content::PlatformTemplate {

namespace Dim = PlatformDimensions;
using engine::Vector3;
using SceneKit::Child;
using SceneKit::MakeStatic;
using SceneKit::MeshChild;

namespace {

// A road strip from `from` to `to` along +z, on top of the ground, with a centre line.
void BuildRoadStrip(engine::World& world, engine::Transform& parent, const std::string& name, float from, float to) {
    const float length = to - from, middle = (from + to) * 0.5f;
    auto road = engine::MeshBuilder::Box({Dim::roadWidth, 0.1f, length}, {0.0f, 0.0f, middle});
    auto line = engine::MeshBuilder::Box({0.25f, 0.02f, length}, {0.0f, 0.06f, middle});
    MakeStatic(MeshChild(world, name, parent, road, Palette::Road(), {0.0f, 0.03f, 0.0f}));
    MakeStatic(MeshChild(world, name + "Line", parent, line, Palette::RoadLine(), {0.0f, 0.03f, 0.0f}));
}

// The exit's apron: asphalt fanning out from the exit road towards the lot, under the straight paths
// of cars leaving any place of the lot (whichever way the exit turns), so none crosses the grass.
void BuildExitApron(engine::World& world, engine::Transform& roadOut) {
    constexpr float nearZ = -2.0f, nearHalfWidth = 11.0f; // a car and a half beyond the farthest place
    constexpr float farZ = -Dim::organiserDistance, farHalfWidth = Dim::roadWidth * 0.5f;
    static const auto apron = [] {
        auto mesh = engine::MeshBuilder::Plane(1.0f, 1.0f);
        for (engine::Vector3& v : mesh->EditVertices()) {
            const bool nearEnd = v.z > 0.0f;
            v.x = (v.x > 0.0f ? 1.0f : -1.0f) * (nearEnd ? nearHalfWidth : farHalfWidth);
            v.z = nearEnd ? nearZ : farZ;
        }
        mesh->RecalculateBounds();
        return mesh;
    }();
    // Level with the road's top, a hair above the lot, in the lot's colour: the lot's driveway.
    MakeStatic(MeshChild(world, "ExitApron", roadOut, apron, Palette::Lot(), {0.0f, 0.08f, 0.0f}));
    auto line = engine::MeshBuilder::Box({0.25f, 0.02f, -farZ}, {0.0f, 0.06f, farZ * 0.5f});
    MakeStatic(MeshChild(world, "ExitApronLine", roadOut, line, Palette::RoadLine(), {0.0f, 0.03f, 0.0f}));
    // Painted like a driveway: edge lines along its sides and arrows pointing the way out.
    const float spread = nearHalfWidth - farHalfWidth - 0.6f, run = nearZ - farZ;
    const float edgeYaw = glm::degrees(engine::PortableMath::Atan2(spread, run));
    static const auto edge = engine::MeshBuilder::Box({0.3f, 0.02f, std::sqrt(spread * spread + run * run)});
    for (float side : {-1.0f, 1.0f}) {
        const engine::Vector3 middle{side * (farHalfWidth + 0.3f + spread * 0.5f), 0.11f, (nearZ + farZ) * 0.5f};
        MakeStatic(MeshChild(world, "ExitApronEdge", roadOut, edge, Palette::RoadLine(), middle, side * edgeYaw));
    }
    static const auto arm = engine::MeshBuilder::Box({0.45f, 0.02f, 2.6f});
    for (float z : {-10.0f, -19.0f, -28.0f})
        for (float side : {-1.0f, 1.0f})
            MakeStatic(MeshChild(world, "ExitApronArrow", roadOut, arm, Palette::RoadLine(),
                                 {side * 0.9f, 0.12f, z + 1.0f}, side * 42.0f));
}

void BuildGroundAndRails(engine::World& world, Tarvik::Platform& platform) {
    engine::Transform& centre = platform.transform();
    for (int i = 0; i < 3; ++i) {
        // Larger pieces sit lower so the smaller ones stay on top, with a gap the depth buffer still
        // tells apart from the win view 360 units up.
        const float top = -0.06f * static_cast<float>(i);
        // Rails keep one height over every layer: their steel stays above the roads that cross them.
        auto disc = engine::MeshBuilder::Cylinder(Dim::groundRadius[i], 2.0f, 48);
        engine::Entity& ground = MeshChild(world, "Ground" + std::to_string(i), centre, disc,
                                           i == 0 ? Palette::Ground() : Palette::GroundEdge(),
                                           {0.0f, top - 1.0f, 0.0f});
        MakeStatic(ground);
        platform.platformSizes.push_back(&ground);

        const float r = Dim::railRadius[i];
        engine::Entity& rail = MeshChild(world, "Rail" + std::to_string(i), ground.transform(),
                                         engine::MeshBuilder::Ring(r - Dim::ballastWidth * 0.5f,
                                                                   r + Dim::ballastWidth * 0.5f, 64),
                                         Palette::Ballast(), {0.0f, 1.06f - top, 0.0f});
        MakeStatic(rail);
        for (float side : {-1.0f, 1.0f}) {
            const float at = r + side * Dim::railGauge * 0.5f;
            MakeStatic(MeshChild(world, side < 0 ? "SteelIn" : "SteelOut", rail.transform(),
                                 engine::MeshBuilder::Ring(at - 0.12f, at + 0.12f, 64), Palette::Steel(),
                                 {0.0f, 0.05f, 0.0f}));
        }
        platform.rails.push_back(&rail);
    }
}

void BuildRoads(engine::World& world, Tarvik::Platform& platform, Tarvik::ScenePrefab& link) {
    engine::Transform& centre = platform.transform();
    engine::Entity& roadIn = Child(world, "RoadIn", centre, {0.0f, 0.0f, -Dim::centreZ});
    BuildRoadStrip(world, roadIn.transform(), "Strip", Dim::entryRoadStartZ, Dim::entryRoadEndZ);
    platform.roadIn = &roadIn;

    // Turned about the centre by the set-up; it faces back, so it runs along its own -z.
    engine::Entity& roadOut = Child(world, "RoadOut", centre, Vector3{0.0f}, 180.0f);
    BuildRoadStrip(world, roadOut.transform(), "Strip", -Dim::exitRoadEnd, -Dim::organiserDistance);
    BuildExitApron(world, roadOut.transform());
    platform.roadOut = &roadOut;
    engine::Entity& end = Child(world, "EndTrans", roadOut.transform(), {0.0f, 0.0f, -Dim::exitLinkDistance}, 180.0f);
    link.endTrans = &end.transform();

    // Beyond the outer rail on the way out: only leaving cars reach it.
    engine::Entity& organiser = Child(world, "CarOrganizer", roadOut.transform(),
                                      {0.0f, 0.0f, -Dim::organiserDistance}, 180.0f);
    auto& organiserVolume = organiser.AddComponent<engine::BoxCollider>();
    organiserVolume.isTrigger = true;
    organiserVolume.SetSize({Dim::roadWidth + 4.0f, 4.0f, 3.0f});
    organiserVolume.SetCenter({0.0f, 2.0f, 0.0f});
    platform.carOrganizer = &organiser.AddComponent<Tarvik::CarOrganizer>();
    platform.carOrganizer->platform = &platform;
}

void BuildCarPoints(engine::World& world, Tarvik::Platform& platform) {
    engine::Transform& centre = platform.transform();
    platform.carSpawnPoint = &Child(world, "CarSpawnPoint", centre, {0.0f, 0.0f, -Dim::centreZ}).transform();

    engine::Entity& aim = Child(world, "StartToAimPlace", centre, {0.0f, 0.0f, Dim::aimTriggerZ});
    auto& aimVolume = aim.AddComponent<engine::BoxCollider>();
    aimVolume.isTrigger = true;
    aimVolume.SetSize({Dim::roadWidth + 2.0f, 4.0f, 1.5f});
    aimVolume.SetCenter({0.0f, 2.0f, 0.0f});
    aim.AddComponent<Tarvik::StartToAimPlace>();

    // Coins wait on the road between the rails and at the lot's mouth.
    engine::Entity& coins = Child(world, "WinCoinPlaces", centre);
    const std::array<float, 5> coinZ = {-(Dim::railRadius[2] + Dim::railRadius[1]) * 0.5f,
                                        -(Dim::railRadius[1] + Dim::railRadius[0]) * 0.5f, -15.0f, -12.5f, -10.0f};
    for (size_t i = 0; i < coinZ.size(); ++i)
        platform.winCoinPlaces.push_back(
            &Child(world, "CoinPlace" + std::to_string(i), coins.transform(), {0.0f, 1.0f, coinZ[i]}).transform());
}

void BuildFireworks(engine::World& world, Tarvik::Platform& platform) {
    engine::Entity& fireworks = Child(world, "PlatformParticles", platform.transform());
    auto& particles = fireworks.AddComponent<Tarvik::PlatformParticles>();
    const std::array<Vector3, 4> spots = {Vector3{-14, 0, -14}, Vector3{14, 0, -14}, Vector3{-14, 0, 14},
                                          Vector3{14, 0, 14}};
    const std::array<engine::Color, 4> fireworkColors = {engine::Color{1.0f, 0.35f, 0.3f, 1.0f},
                                                         engine::Color{1.0f, 0.85f, 0.2f, 1.0f},
                                                         engine::Color{0.35f, 0.8f, 1.0f, 1.0f},
                                                         engine::Color{0.7f, 1.0f, 0.4f, 1.0f}};
    for (size_t i = 0; i < spots.size(); ++i) {
        engine::Entity& effect = Child(world, "Firework" + std::to_string(i), fireworks.transform(), spots[i]);
        Effects::AddFirework(effect, fireworkColors[i]);
        effect.SetActive(false);
        particles.particlesObjs.push_back(&effect);
    }
}

} // namespace

engine::Entity& Build(engine::World& world, engine::Transform* parent) {
    engine::Entity& root = world.CreateEntity("ScenePrefab", parent);
    auto& link = root.AddComponent<Tarvik::ScenePrefab>();
    engine::Entity& centre = Child(world, "Platform", root.transform(), {0.0f, 0.0f, Dim::centreZ});
    auto& platform = centre.AddComponent<Tarvik::Platform>();

    BuildGroundAndRails(world, platform);
    BuildRoads(world, platform, link);
    for (int rail = 0; rail < 3; ++rail) platform.trains1.push_back(&TrainBuilder::Build(world, centre.transform(), rail));
    platform.parking = &ParkingBuilder::Build(world, centre.transform());
    platform.szlaban = &BarrierBuilder::Build(world, centre.transform());
    BuildCarPoints(world, platform);
    BuildFireworks(world, platform);
    return root;
}

void Register(engine::World& world) {
    world.templates().Register(path, Build);
}

} // namespace content::PlatformTemplate
