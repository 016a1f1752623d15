/*
 * Assembles the car's entity tree from the finished models. Build sets up the root and the
 * parents, then calls BuildBody once per design, which hands the model's mesh, materials and
 * capsule numbers to a body entity. Only body 0 starts active, and the root's capsule is fitted to
 * that same body, so shape and collision agree.
 */
#include "content/cars/CarTemplate.h"

#include "content/SceneKit.h"
#include "content/looks/BlobShadow.h"
#include "content/cars/CarModels.h"
#include "content/cars/CarPalette.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/Car.h"
#include "game/cars/CarBody.h"

#include <cstdio>
#include <string>

namespace content::CarTemplate {

using SceneKit::Child;

namespace {

// Pads to two digits: 3 becomes "Body03". Sixteen bytes fit the longest int too: 4 letters, 11
// characters and the terminator.
std::string BodyName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "Body%02d", index);
    return name;
}

// The model faces +x; the "Body" parent's quarter turn brings that to the car's +z.
Tarvik::CarBody& BuildBody(engine::World& world, engine::Transform& bodies, engine::Transform& disabled,
                           int index) {
    const CarModel& model = CarModels::Model(index);
    engine::Entity& entity = Child(world, BodyName(index), bodies);
    auto& body = entity.AddComponent<Tarvik::CarBody>();

    engine::Entity& mesh = Child(world, "Mesh", entity.transform());
    auto& renderer = mesh.AddComponent<engine::MeshRenderer>();
    renderer.mesh = model.mesh;
    renderer.materials = model.materials;
    body.bodyTrans = &mesh.transform();

    // The wheel children are placed at the ground contacts and get no renderer here, as the
    // visible wheels are part of the body mesh.
    for (size_t i = 0; i < model.wheels.size(); ++i)
        body.wheelsTrans.emplace_back(
            &Child(world, "Wheel" + std::to_string(i), entity.transform(), model.wheels[i]).transform());

    engine::Entity& glow =
        SceneKit::MeshChild(world, "Glow", entity.transform(), model.glowMesh, CarPalette::Glow());
    // Hidden at first, in step with the stop light's off colour.
    glow.SetActive(false);
    body.glowObject = &glow;

    // Just above the road and its lines; a little wider and longer than the car.
    BlobShadow::Add(world, entity.transform(), {model.capsuleRadius * 2.0f + 1.0f, model.capsuleHeight + 1.4f},
                    {0.0f, 0.14f, model.capsuleCenter});

    // Stored per body because the only capsule sits on the root; FitCapsule reads the numbers from
    // here.
    body.capsuleColliderHeight = model.capsuleHeight;
    body.capsuleColliderRadius = model.capsuleRadius;
    body.capsuleColliderCenterZ = model.capsuleCenter;
    body.myCoinMultiplier = model.coinMultiplier;
    body.disabledBodyParent = &disabled;
    entity.SetActive(index == 0);
    return body;
}

// Direction 2 is the z axis, where the car's length lies after the quarter turn. That is why the
// model's centre along x is used as z.
void FitCapsule(engine::CapsuleCollider& capsule, const Tarvik::CarBody& body) {
    capsule.SetDirection(2);
    capsule.SetCenter({0.0f, 0.0f, body.capsuleColliderCenterZ});
    capsule.SetRadius(body.capsuleColliderRadius);
    capsule.SetHeight(body.capsuleColliderHeight);
}

} // namespace

engine::Entity& Build(engine::World& world, engine::Transform* parent) {
    engine::Entity& root = world.CreateEntity("Car", parent);
    auto& car = root.AddComponent<Tarvik::Car>();
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    root.AddComponent<engine::Rigidbody>().isKinematic = true;
    car.stopLightOn = CarPalette::StopLightOn();
    car.stopLightOff = CarPalette::StopLightOff();

    engine::Entity& carParent = Child(world, "CarParent", root.transform());
    engine::Entity& bodies = Child(world, "Body", carParent.transform(), engine::Vector3{0.0f}, -90.0f);
    // Created before the bodies, since each of them stores a pointer to it.
    engine::Entity& disabled = Child(world, "DisabledBodies", root.transform());
    disabled.SetActive(false);
    car.carParent = &carParent.transform();
    car.body = &bodies.transform();

    for (int i = 0; i < CarModels::Count(); ++i) {
        Tarvik::CarBody& body = BuildBody(world, bodies.transform(), disabled.transform(), i);
        if (i == 0) FitCapsule(capsule, body);
    }
    return root;
}

void Register(engine::World& world) { world.templates().Register(path, Build); }

} // namespace content::CarTemplate
