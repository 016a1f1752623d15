/*
 * Fills a world with a seeded traffic scene whose load comes from moving colliders, triggers and
 * per-frame components. The constructor seeds the random generator, then adds cars, coins, trains,
 * barriers and a camera that follows the first car. Cars drive themselves forward and change
 * lanes, and add to one shared counter when they touch something that is not a car. That counter
 * lives in the WorkloadScene object, so the object must stay in place for as long as the world is
 * stepped.
 */
#include "bench/WorkloadScene.h"

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"

#include <algorithm>
#include <array>

namespace bench {

namespace {
constexpr std::array<float, 4> lanes{-6.0f, -2.0f, 2.0f, 6.0f};

class WorkloadCar : public engine::Component {
public:
    WorkloadCar(float speed, int& contacts) : speed(speed), contacts(contacts) {}

    void Start() override {
        targetX = transform().localPosition().x;
        nextLaneChange = engine::Random::Range(0.5f, 2.0f);
    }

    void Update() override {
        float dt = world().clock().deltaTime();
        glm::vec3 p = transform().localPosition();
        nextLaneChange -= dt;
        if (nextLaneChange <= 0.0f) {
            // The index must stay within 0 to 3, the slots of lanes.
            targetX = lanes[static_cast<size_t>(engine::Random::Range(0, 4))];
            nextLaneChange = engine::Random::Range(0.5f, 2.0f);
        }
        // Closes a share of the remaining gap each frame: at 1/60 s that is 8/60, about 13%. The
        // cap at 1 keeps a step longer than 0.125 s from overshooting the lane.
        p.x += (targetX - p.x) * std::min(1.0f, 8.0f * dt);
        p.z += speed * dt;
        // Sends the car back to the start of the 400-unit track and keeps the excess, so 400.2
        // becomes 0.2. One subtraction is enough while a step covers less than 400 units.
        if (p.z > 400.0f) p.z -= 400.0f;
        transform().SetLocalPosition(p);
    }

    void OnTriggerEnter(engine::Collider& other) override { Count(other); }
    void OnCollisionEnter(engine::Collider& other) override { Count(other); }

private:
    void Count(engine::Collider& other) {
        // Car-to-car touches are left out; triggers and solid hits both arrive here and count
        // alike.
        if (!other.entity().GetComponent<WorkloadCar>()) ++contacts;
    }

    float speed;
    // Refers to WorkloadScene::contacts, so all cars add to the same total.
    int& contacts;
    float targetX = 0.0f;
    float nextLaneChange = 1.0f;
};

class Turner : public engine::Component {
public:
    // Takes radians but stores degrees, because SetLocalEulerAngles is fed degrees: 4 rad/s
    // becomes about 229 degrees per second.
    explicit Turner(float radiansPerSecond) : degreesPerSecond(radiansPerSecond * engine::Mathf::Rad2Deg) {}
    void Update() override {
        angle += degreesPerSecond * world().clock().deltaTime();
        transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }

private:
    float degreesPerSecond;
    float angle = 0.0f;
};

class FollowCamera : public engine::Component {
public:
    explicit FollowCamera(engine::Transform& target) : target(target) {}
    void Update() override {
        float dt = world().clock().deltaTime();
        glm::vec3 goal = target.position() + glm::vec3(0.0f, 8.0f, -14.0f);
        glm::vec3 p = transform().position();
        // Eases towards the goal with the same capped step as the cars, so the camera glides back
        // when its target wraps around the track.
        transform().SetPosition(p + (goal - p) * std::min(1.0f, 5.0f * dt));
    }

private:
    engine::Transform& target;
};

void AddCars(engine::World& world, int& contacts, engine::Transform*& firstCar) {
    for (int i = 0; i < 32; ++i) {
        engine::Entity& car = world.CreateEntity("Car");
        // Four lanes by i % 4 and 12.5 units apart along z: the last car starts at 387.5, inside
        // the 400-unit loop.
        car.transform().SetLocalPosition({-6.0f + 4.0f * static_cast<float>(i % 4), 1.0f, 12.5f * static_cast<float>(i)});
        car.AddComponent<engine::Rigidbody>();
        auto& capsule = car.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.8f);
        capsule.SetHeight(2.0f + 2.0f * 0.8f); // a cylinder of 2 between the caps
        capsule.SetDirection(2);
        car.AddComponent<WorkloadCar>(15.0f + static_cast<float>(i % 8), contacts);
        if (i == 0) firstCar = &car.transform();
    }
}

void AddCoins(engine::World& world) {
    for (int i = 0; i < 100; ++i) {
        engine::Entity& coin = world.CreateEntity("Coin");
        coin.transform().SetLocalPosition({-6.0f + 4.0f * static_cast<float>(i % 4), 1.0f, 4.0f * static_cast<float>(i)});
        auto& sphere = coin.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.6f);
        sphere.isTrigger = true;
        coin.AddComponent<Turner>(4.0f);
    }
}

void AddTrains(engine::World& world) {
    for (int r = 0; r < 12; ++r) {
        engine::Entity& train = world.CreateEntity("Train");
        train.transform().SetLocalPosition({0.0f, 1.0f, 16.0f + 33.0f * static_cast<float>(r)});
        train.AddComponent<Turner>(0.4f + 0.05f * static_cast<float>(r));
        for (int j = 0; j < 16; ++j) {
            engine::Entity& piece = world.CreateEntity("Piece", &train.transform());
            float a = 0.22f * static_cast<float>(j);
            // Places the pieces on an arc of radius 10. Steps of 0.22 rad are 2.2 units along the
            // arc, which matches the box length below, so the pieces form a nearly closed chain.
            piece.transform().SetLocalPosition({10.0f * std::sin(a), 0.0f, 10.0f * std::cos(a)});
            // Turned to follow the circle: its forward is the tangent.
            piece.transform().SetLocalEulerAngles({0.0f, a * engine::Mathf::Rad2Deg + 90.0f, 0.0f});
            piece.AddComponent<engine::BoxCollider>().SetSize({2.0f, 2.0f, 2.2f});
        }
    }
}

void AddBarriers(engine::World& world) {
    for (int b = 0; b < 6; ++b) {
        engine::Entity& barrier = world.CreateEntity("Barrier");
        barrier.transform().SetLocalPosition({-6.0f + 4.0f * static_cast<float>(b % 4), 1.0f, 30.0f + 60.0f * static_cast<float>(b)});
        auto& box = barrier.AddComponent<engine::BoxCollider>();
        box.SetSize({3.0f, 2.0f, 1.0f});
        box.isTrigger = true;
    }
}
} // namespace

WorkloadScene::WorkloadScene(engine::World& world) {
    // Seeded before anything draws a number, so that lane choices and their timing repeat from run
    // to run.
    engine::Random::InitState(2026);
    engine::Transform* firstCar = nullptr;
    AddCars(world, contacts, firstCar);
    AddCoins(world);
    AddTrains(world);
    AddBarriers(world);
    engine::Entity& camera = world.CreateEntity("Camera");
    // Starts at the offset FollowCamera aims for, so there is no initial swing. AddCars has set
    // firstCar by now, on its first pass.
    camera.transform().SetPosition(firstCar->position() + glm::vec3(0.0f, 8.0f, -14.0f));
    camera.AddComponent<FollowCamera>(*firstCar);
}

} // namespace bench
