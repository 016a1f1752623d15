/*
 * Builds rows of boxes, capsules and trigger spheres over a strip 200 units long, then drives the
 * boxes and capsules through the spheres. The constructor collects the moving transforms, and Move
 * shifts them directly; the caller runs the physics step afterwards. Trigger entries are added up
 * in contacts, to which the spheres' components hold a reference, so the scene object must stay in
 * place while its world is stepped.
 */
#include "bench/PhysicsScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace bench {

namespace {
class TouchCounter : public engine::Component {
public:
    explicit TouchCounter(int& counter) : counter(counter) {}
    void OnTriggerEnter(engine::Collider&) override { ++counter; }

private:
    int& counter;
};

// Lanes start half the count to the left of zero: with 20 lanes 3 apart, x runs from -30 to 27,
// and i = 25 falls in lane 5 at -15.
float Lane(int i, int lanes, float spacing) { return (static_cast<float>(i % lanes) - lanes / 2.0f) * spacing; }
} // namespace

PhysicsScene::PhysicsScene(engine::World& world) {
    engine::Entity& root = world.CreateEntity("PhysicsBench");
    for (int i = 0; i < 200; ++i) {
        engine::Entity& e = world.CreateEntity("Box", &root.transform());
        // Integer division picks the row: ten rows of 20 boxes, from z 0 to 180.
        e.transform().SetLocalPosition({Lane(i, 20, 3.0f), 0.5f, static_cast<float>(i / 20) * 20.0f});
        e.AddComponent<engine::Rigidbody>();
        e.AddComponent<engine::BoxCollider>().SetSize({1.0f, 1.0f, 2.0f});
        movers.push_back(&e.transform());
    }
    for (int i = 0; i < 32; ++i) {
        engine::Entity& e = world.CreateEntity("Capsule", &root.transform());
        e.transform().SetLocalPosition({Lane(i, 8, 7.5f), 0.5f, static_cast<float>(i / 8) * 50.0f + 5.0f});
        e.AddComponent<engine::Rigidbody>();
        auto& capsule = e.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.8f);
        capsule.SetHeight(3.6f);
        capsule.SetDirection(2);
        movers.push_back(&e.transform());
    }
    for (int i = 0; i < 100; ++i) {
        engine::Entity& e = world.CreateEntity("Sphere", &root.transform());
        // Same lanes and height as the boxes, so these pass through the spheres. They get no
        // Rigidbody and are not added to movers.
        e.transform().SetLocalPosition({Lane(i, 20, 3.0f), 0.5f, static_cast<float>(i / 20) * 40.0f + 10.0f});
        auto& sphere = e.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.6f);
        sphere.isTrigger = true;
        e.AddComponent<TouchCounter>(contacts);
    }
}

void PhysicsScene::Move(double dt) {
    time += dt;
    for (size_t i = 0; i < movers.size(); ++i) {
        engine::Transform& t = *movers[i];
        glm::vec3 p = t.localPosition();
        // Speeds run from 10 to 16 units a second by index, so the rows drift apart instead of
        // advancing as blocks.
        p.z += static_cast<float>(dt) * (10.0f + static_cast<float>(i % 7));
        // Subtracting the length keeps the overshoot: 200.1 becomes 0.1.
        if (p.z > 200.0f) p.z -= 200.0f;
        // A sideways sway of at most 0.02 per call, with the index as phase so that neighbours do
        // not move in step.
        p.x += 0.02f * std::sin(static_cast<float>(time) + static_cast<float>(i));
        t.SetLocalPosition(p);
    }
}

} // namespace bench
