#pragma once

#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/track/Train.h"

#include <gtest/gtest.h>

#include <string>

namespace Tarvik::testing {

// A main scene with the two managers the track parts talk to, its first (empty) level load already
// done, so later frames raise no load events of their own. Frames are the fixed headless step.
class TrackWorld : public ::testing::Test {
protected:
    static constexpr double frameTime = 1.0 / 60.0;
    static constexpr float railRadius = 5.0f;
    static constexpr float pieceSpacing = 12.0f; // degrees between two pieces, behind the head

    TrackWorld() {
        world.scenes().Register(LevelManager::levelSceneName, [](engine::World&, engine::Scene&) {});
        game = &world.CreateEntity("GameManager").AddComponent<GameManager>();
        levels = &world.CreateEntity("LevelManager").AddComponent<LevelManager>();
        for (int i = 0; i < 600 && !levels->isLevelLoaded; ++i) Step();
        Step(30); // the load's tail: the menu and the run-start checks
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(frameTime);
    }
    float Now() { return world.clock().realtimeSinceStartup(); }
    // The saved level number, as the level manager reads it.
    void SetLevel(int level) { engine::SettingsStore::In(world).SetInt(LevelManager::levelKey, level); }

    // One piece as the template has it: its pivot on the rail's centre, turned to its place on the
    // rail, drawn and solid there, with a wider near-miss zone around it.
    engine::Entity& MakePiece(const std::string& name, float degrees, engine::Transform& side) {
        engine::Entity& piece = world.CreateEntity(name, &side);
        piece.transform().SetLocalRotation(engine::QuaternionMath::Euler(0.0f, degrees, 0.0f));
        const engine::Vector3 onRail{0.0f, 0.5f, railRadius};
        piece.AddComponent<engine::MeshRenderer>().mesh =
            engine::MeshBuilder::Box({1.0f, 1.0f, 2.0f}, onRail);
        auto& solid = piece.AddComponent<engine::BoxCollider>();
        solid.SetCenter(onRail);
        solid.SetSize({1.0f, 1.0f, 2.0f});
        auto& zone = world.CreateEntity("nearMiss", &piece.transform()).AddComponent<engine::BoxCollider>();
        zone.isTrigger = true;
        zone.SetCenter(onRail);
        zone.SetSize({3.0f, 1.0f, 2.5f});
        return piece;
    }

    // The rail's rolling stock: root (Train + body) -> types 0..3 -> sides A, B -> pieces from the head.
    // On the two-way types the last piece of a side is its end piece, one spacing behind the one before.
    Train& MakeTrain(const std::string& name, engine::Vector3 at = engine::Vector3Zero, int piecesA = 10,
                     int piecesB = 10) {
        world.BeginBuild();
        engine::Entity& root = world.CreateEntity(name);
        root.transform().SetPosition(at);
        Train& train = root.AddComponent<Train>();
        root.AddComponent<engine::Rigidbody>().isKinematic = true;
        for (int type = 0; type < Train::typeCount; ++type) {
            engine::Entity& typeEntity = world.CreateEntity("type" + std::to_string(type), &root.transform());
            for (const char* sideName : {"A", "B"}) {
                engine::Entity& side = world.CreateEntity(sideName, &typeEntity.transform());
                const int pieces = sideName[0] == 'A' ? piecesA : piecesB;
                for (int i = 0; i < pieces; ++i)
                    MakePiece(sideName + std::to_string(i), -pieceSpacing * static_cast<float>(i),
                              side.transform());
            }
        }
        world.EndBuild();
        return train;
    }

    // Degrees from `from` to `to` about the vertical, heights ignored (positive turns +z towards +x).
    static float YawBetween(engine::Vector3 from, engine::Vector3 to) {
        from.y = 0.0f;
        to.y = 0.0f;
        return engine::VectorMath::SignedAngle(from, to, engine::Vector3Up);
    }

    engine::World world;
    GameManager* game = nullptr;
    LevelManager* levels = nullptr;
};

} // namespace Tarvik::testing
