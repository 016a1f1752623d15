#pragma once

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/cars/Car.h"
#include "game/cars/CarBody.h"
#include "game/cars/CarsCannon.h"
#include "game/cars/Skidmarks.h"
#include "game/core/GameManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/track/Train.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tarvik::testing {

// A main-scene stand-in for one car: the state controller and the launcher (both switched off, so
// neither runs its own start-up), the skid-mark drawer, and a car template built by hand the way
// the content builds it. Frames are the fixed headless step.
class CarTestWorld : public ::testing::Test {
protected:
    static constexpr double frameTime = 1.0 / 60.0;
    static constexpr float dt = 1.0f / 60.0f;

    // One skin of the test car. The model faces +x; Body's -90 degree yaw turns it to the car's +z.
    struct Skin {
        const char* name;
        int wheels;
        float height, radius, centerZ;
        int coins;
        bool glow;
        engine::Vector3 localPos;
        float localYaw;
    };
    static constexpr Skin skins[] = {
        {"Sedan", 4, 4.2f, 1.1f, 0.3f, 1, true, {0.0f, 0.1f, 0.0f}, 0.0f},
        {"Trike", 3, 3.0f, 0.8f, -0.2f, 3, false, {0.2f, 0.0f, -0.1f}, 5.0f},
    };

    CarTestWorld() {
        world.services().Own<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
        game = &world.CreateEntity("GameManager").AddComponent<GameManager>();
        game->SetEnabled(false);
        cannon = &world.CreateEntity("CarsCannon").AddComponent<CarsCannon>();
        cannon->SetEnabled(false);
        engine::Entity& marksEntity = world.CreateEntity("Skidmarks");
        marksEntity.AddComponent<engine::MeshRenderer>();
        marks = &marksEntity.AddComponent<Skidmarks>();
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(frameTime);
    }

    engine::Transform& MakePoint(const std::string& name, engine::Vector3 at, float yaw = 0.0f) {
        engine::Transform& point = world.CreateEntity(name).transform();
        point.SetPositionAndRotation(at, engine::QuaternionMath::Euler(0.0f, yaw, 0.0f));
        return point;
    }

    // Root (Car, capsule along z, body) -> CarParent -> Body -> one child per skin, and the hidden
    // DisabledBodies under the root. Set up as the pool does: Init, Disable(true), then a body.
    Car& MakeCar(const std::string& name = "Car") {
        engine::Entity& root = world.CreateEntity(name);
        Car& car = root.AddComponent<Car>();
        root.AddComponent<engine::CapsuleCollider>().SetDirection(2);
        root.AddComponent<engine::Rigidbody>();
        engine::Entity& parent = world.CreateEntity("CarParent", &root.transform());
        engine::Entity& bodies = world.CreateEntity("Body", &parent.transform());
        bodies.transform().SetLocalRotation(engine::QuaternionMath::Euler(0.0f, -90.0f, 0.0f));
        engine::Entity& hidden = world.CreateEntity("DisabledBodies", &root.transform());
        hidden.SetActive(false);
        for (const Skin& skin : skins) MakeBody(skin, bodies.transform(), hidden.transform());
        car.body = &bodies.transform();
        car.carParent = &parent.transform();
        car.Init();
        car.Disable(true);
        car.SetCarBody(0);
        return car;
    }

    // From the queue's front slot at the spawn point, as the launcher sends a car.
    void Launch(Car& car, engine::Transform& spawn, engine::Transform& place, float speed) {
        car.SetInQueue(spawn.position(), spawn.rotation(), 0, true, false);
        car.Go(spawn, place, speed);
    }

    // Steps until the car has stopped its per-frame work (parked), at most ten seconds.
    void StepUntilStopped(Car& car) {
        for (int i = 0; i < 600 && car.enabled(); ++i) Step();
        ASSERT_FALSE(car.enabled()) << "the car never parked";
    }

    void StepWhileForward(Car& car) {
        for (int i = 0; i < 600 && car.state == Car::State::forward; ++i) Step();
        ASSERT_NE(car.state, Car::State::forward) << "the car never reached its place";
    }

    // A train far above the road: one piece with its solid box and its wider near-miss zone, and a
    // second near-miss zone alone, so a test can bring either onto a car.
    struct TestTrain {
        Train* train;
        engine::Transform* piece;
        engine::Transform* zoneOnly;
    };
    TestTrain MakeTrain(bool enabledTrain) {
        engine::Entity& root = world.CreateEntity("Train");
        root.transform().SetPosition({0.0f, 100.0f, 0.0f});
        Train& train = root.AddComponent<Train>();
        train.SetEnabled(false); // no turning
        train.enabledTrain = enabledTrain;
        root.AddComponent<engine::Rigidbody>();
        engine::Entity& piece = world.CreateEntity("Piece", &root.transform());
        piece.AddComponent<engine::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
        AddZone(piece).SetSize({4.0f, 2.5f, 4.0f});
        engine::Entity& zone = world.CreateEntity("Zone", &root.transform());
        zone.transform().SetLocalPosition({50.0f, 0.0f, 0.0f});
        AddZone(zone).SetSize({4.0f, 2.5f, 4.0f});
        return {&train, &piece.transform(), &zone.transform()};
    }

    // Main materials shared by every car built from the template.
    std::shared_ptr<engine::Material> paint = std::make_shared<engine::Material>("CarPaint");
    std::shared_ptr<engine::Material> stopLight = std::make_shared<engine::Material>("CarStoplight");

    engine::LogCapture capture;
    engine::World world;
    GameManager* game = nullptr;
    CarsCannon* cannon = nullptr;
    Skidmarks* marks = nullptr;

private:
    static engine::BoxCollider& AddZone(engine::Entity& entity) {
        auto& zone = entity.AddComponent<engine::BoxCollider>();
        zone.isTrigger = true;
        return zone;
    }

    void MakeBody(const Skin& skin, engine::Transform& bodies, engine::Transform& hidden) {
        engine::Entity& entity = world.CreateEntity(skin.name, &bodies);
        entity.transform().SetLocalPosition(skin.localPos);
        entity.transform().SetLocalRotation(engine::QuaternionMath::Euler(0.0f, skin.localYaw, 0.0f));
        CarBody& body = entity.AddComponent<CarBody>();
        engine::Entity& mesh = world.CreateEntity("Mesh", &entity.transform());
        auto& renderer = mesh.AddComponent<engine::MeshRenderer>();
        // The second skin has two stop-light slots around its paint.
        if (skin.wheels == 4)
            renderer.materials = {paint, stopLight};
        else
            renderer.materials = {stopLight, paint, stopLight};
        body.bodyTrans = &mesh.transform();
        for (int i = 0; i < skin.wheels; ++i) {
            engine::Entity& wheel = world.CreateEntity("Wheel" + std::to_string(i), &entity.transform());
            wheel.transform().SetLocalPosition({i < 2 ? 1.3f : -1.3f, 0.0f, i % 2 == 0 ? 0.8f : -0.8f});
            body.wheelsTrans.emplace_back(wheel.transform());
        }
        if (skin.glow) {
            engine::Entity& glow = world.CreateEntity("Glow", &entity.transform());
            glow.SetActive(false);
            body.glowObject = &glow;
        }
        body.capsuleColliderHeight = skin.height;
        body.capsuleColliderRadius = skin.radius;
        body.capsuleColliderCenterZ = skin.centerZ;
        body.myCoinMultiplier = skin.coins;
        body.disabledBodyParent = &hidden;
    }
};

} // namespace Tarvik::testing
