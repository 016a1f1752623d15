/*
 * Builds cars from the registered template and checks the entity tree that the car code depends
 * on. Inspect gathers the parts of one car into a CarView, and the Expect helpers work through
 * that view, so the same checks serve a freshly built car and its copies. Positions are compared
 * in the car root's frame, which makes the results independent of where the car stands. Later
 * tests cover how the designs differ, what copies share, and what Car::Init and SetCarBody do with
 * it all. The template has to be registered in a world before a car can be instantiated there by
 * path.
 */
#include "content/cars/CarTemplate.h"

#include "content/cars/CarModels.h"
#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/Car.h"
#include "game/cars/CarBody.h"
#include "tests/math/MathExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::Vector3;

// The parts of one car as the car code reaches them.
struct CarView {
    // The view owns nothing. Its pointers are good as long as the entities live, and a part that
    // was not found stays null.
    engine::Entity* root = nullptr;
    Tarvik::Car* car = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::Transform* carParent = nullptr;
    engine::Transform* body = nullptr;
    engine::Transform* disabled = nullptr;
    std::vector<Tarvik::CarBody*> bodies;
};

CarView Inspect(engine::Entity& root) {
    CarView view;
    view.root = &root;
    view.car = root.GetComponent<Tarvik::Car>();
    view.capsule = root.GetComponent<engine::CapsuleCollider>();
    view.rigidbody = root.GetComponent<engine::Rigidbody>();
    view.carParent = root.transform().Find("CarParent");
    view.body = root.transform().Find("CarParent/Body");
    view.disabled = root.transform().Find("DisabledBodies");
    // Without a body node the list stays empty, and ExpectHierarchy reports that instead of the
    // test crashing here. A child that has no CarBody is kept as a null entry, so list positions
    // still match child positions.
    if (view.body)
        for (int i = 0; i < view.body->childCount(); ++i)
            view.bodies.push_back(view.body->GetChild(i)->entity().GetComponent<Tarvik::CarBody>());
    return view;
}

// Gives null for a body without a mesh node as well as for a node without a renderer, so callers
// have one thing to check.
engine::MeshRenderer* RendererOf(const Tarvik::CarBody& body) {
    return body.bodyTrans ? body.bodyTrans->entity().GetComponent<engine::MeshRenderer>() : nullptr;
}

// Looks for the text anywhere in the name, so a material whose name has something added before or
// after it still counts.
bool IsStopLight(const std::shared_ptr<engine::Material>& material) {
    return material && material->name.find("CarStoplight") != std::string::npos;
}

// Lowest and highest z, in the car root's frame, of what a renderer draws (one sub-mesh or all).
struct Span {
    // Starts inside out so that the first vertex sets both ends. If nothing is drawn, min stays
    // above max.
    float min = std::numeric_limits<float>::max();
    float max = std::numeric_limits<float>::lowest();
};

Span CarFrameZ(const CarView& view, engine::Transform& drawn, const engine::Mesh& mesh, int subMesh = -1) {
    // The drawn node's matrix takes a vertex to the world and the root's inverse brings it into
    // the car's frame, so a moved or turned parent cancels out.
    const engine::Matrix4 toCar = view.root->transform().worldToLocalMatrix() * drawn.localToWorldMatrix();
    Span span;
    auto take = [&](std::uint32_t index) {
        const float z = Vector3(toCar * glm::vec4(mesh.vertices()[index], 1.0f)).z;
        span.min = std::min(span.min, z);
        span.max = std::max(span.max, z);
    };
    // Goes through the triangle indices, not the vertex list, so a single sub-mesh can be measured
    // and vertices that no triangle uses are left out. A negative subMesh takes them all.
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        if (subMesh < 0 || s == subMesh)
            for (std::uint32_t index : mesh.triangles(s)) take(index);
    return span;
}

Vector3 InCarFrame(const CarView& view, const engine::Transform& point) {
    return view.root->transform().InverseTransformPoint(point.position());
}

// An ASSERT in a helper leaves just that helper. The caller wraps this one in
// ASSERT_NO_FATAL_FAILURE, so that a missing part ends the test before its null pointer is used.
void ExpectHierarchy(const CarView& view) {
    ASSERT_NE(view.car, nullptr);
    ASSERT_NE(view.capsule, nullptr);
    ASSERT_NE(view.rigidbody, nullptr);
    ASSERT_NE(view.body, nullptr);
    ASSERT_NE(view.disabled, nullptr);
    EXPECT_EQ(view.root->name(), "Car");
    EXPECT_EQ(view.capsule->direction(), 2);
    EXPECT_FALSE(view.capsule->isTrigger);
    EXPECT_TRUE(view.rigidbody->isKinematic);
    EXPECT_EQ(view.car->carParent.Get(), view.carParent);
    EXPECT_EQ(view.car->body.Get(), view.body);
    // The models are built with their length along x. This quarter turn brings model +x onto car
    // +z, the axis along which the capsule's centre and height are given.
    EXPECT_TRUE(engine::testing::SameRotation(view.body->localRotation(),
                                              engine::QuaternionMath::Euler(0.0f, -90.0f, 0.0f)));
    EXPECT_EQ(view.disabled->parent(), &view.root->transform());
    // An inactive node keeps whatever hangs below it inactive in the hierarchy, whatever the
    // child's own flag says.
    EXPECT_FALSE(view.disabled->entity().activeSelf());
    EXPECT_GT(view.car->stopLightOn.r, view.car->stopLightOff.r);
    ASSERT_GE(view.bodies.size(), 24u);
}

void ExpectRenderer(const CarView& view, const Tarvik::CarBody& body) {
    engine::MeshRenderer* renderer = RendererOf(body);
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh, nullptr);
    EXPECT_EQ(body.bodyTrans->parent(), &body.transform());
    EXPECT_EQ(body.bodyTrans->entity().name(), "Mesh");
    const auto& materials = renderer->materials;
    // Slots and sub-meshes are matched by index, so the counts must agree; the stop-light checks
    // below rely on the last slot drawing the last sub-mesh.
    ASSERT_EQ(static_cast<int>(materials.size()), renderer->mesh->subMeshCount());
    for (int s = 0; s < renderer->mesh->subMeshCount(); ++s) {
        EXPECT_NE(materials[static_cast<size_t>(s)], nullptr) << "slot " << s;
        EXPECT_FALSE(renderer->mesh->triangles(s).empty()) << "slot " << s;
    }
    // The paint leads; exactly one stop-light slot, the last one, so a car recolours one material.
    EXPECT_FALSE(IsStopLight(materials.front()));
    EXPECT_TRUE(IsStopLight(materials.back()));
    EXPECT_EQ(std::count_if(materials.begin(), materials.end(), IsStopLight), 1);

    // Rear lights at the back: the model's +x must have become the car's +z.
    const float centre = body.capsuleColliderCenterZ, half = body.capsuleColliderHeight * 0.5f;
    const Span lights = CarFrameZ(view, *body.bodyTrans, *renderer->mesh, renderer->mesh->subMeshCount() - 1);
    // The foremost point of the lights must lie in the rear tenth of the car. With a centre of 0
    // and a height of 4, half is 2 and the limit is -1.6.
    EXPECT_LT(lights.max, centre - half * 0.8f);
    // The capsule spans the drawn length.
    const Span all = CarFrameZ(view, *body.bodyTrans, *renderer->mesh);
    EXPECT_NEAR(all.min, centre - half, 0.01f);
    EXPECT_NEAR(all.max, centre + half, 0.01f);
}

void ExpectWheels(const CarView& view, const Tarvik::CarBody& body) {
    ASSERT_GE(body.wheelsTrans.size(), 4u);
    EXPECT_EQ(body.wheelsTrans.size() % 2, 0u);
    const float centre = body.capsuleColliderCenterZ, half = body.capsuleColliderHeight * 0.5f;
    // Keyed by z in hundredths, so that tiny float differences between the wheels of an axle fall
    // together: 1.2341 and 1.2339 both become 123.
    std::set<float> axles;
    int left = 0, right = 0;
    for (const auto& wheel : body.wheelsTrans) {
        ASSERT_TRUE(wheel);
        EXPECT_TRUE(wheel->IsChildOf(body.transform()));
        // The wheel nodes mark the contact with the ground, not the hub, so in the car's frame
        // their height has to be 0.
        const Vector3 at = InCarFrame(view, *wheel);
        EXPECT_NEAR(at.y, 0.0f, 1e-4f) << "skid marks are drawn where the tyres touch the ground";
        EXPECT_GT(at.z, centre - half);
        EXPECT_LT(at.z, centre + half);
        EXPECT_LT(std::abs(at.x), body.capsuleColliderRadius * 1.05f);
        (at.x < 0.0f ? left : right) += 1;
        axles.insert(std::round(at.z * 100.0f));
    }
    // Together with the two axles asked for below, this rules out a car whose wheels all lie on
    // one side or in one row.
    EXPECT_EQ(left, right);
    EXPECT_GE(axles.size(), 2u) << "front and rear";
}

void ExpectBody(const CarView& view, const Tarvik::CarBody& body, size_t index) {
    char name[16];
    // Two digits with a leading zero, so index 3 must be named Body03.
    std::snprintf(name, sizeof name, "Body%02zu", index);
    EXPECT_EQ(body.entity().name(), name);
    // Reads the body's own flag, since a parent's state would hide which body was chosen.
    EXPECT_EQ(body.entity().activeSelf(), index == 0) << "only the first body is shown";
    EXPECT_EQ(body.disabledBodyParent.Get(), view.disabled);
    EXPECT_GT(body.capsuleColliderRadius, 0.0f);
    // The height includes both round ends, so it cannot be less than twice the radius.
    EXPECT_GE(body.capsuleColliderHeight, 2.0f * body.capsuleColliderRadius);
    // A fatal failure in either helper ends that helper alone. The glow checks below still run,
    // and they use nothing that the helpers found.
    ExpectRenderer(view, body);
    ExpectWheels(view, body);
    ASSERT_TRUE(body.glowObject);
    EXPECT_TRUE(body.glowObject->transform().IsChildOf(body.transform()));
    EXPECT_FALSE(body.glowObject->activeSelf());
    auto* glow = body.glowObject->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(glow && glow->mesh);
    const Span behind = CarFrameZ(view, body.glowObject->transform(), *glow->mesh);
    // 0.4 of the full height is the same line as 0.8 of the half used for the rear lights, so the
    // glow has to sit at the back too.
    EXPECT_LT(behind.max, body.capsuleColliderCenterZ - body.capsuleColliderHeight * 0.4f);
}

class CarTemplateTest : public ::testing::Test {
protected:
    // The world member is constructed before this body runs, although it is declared further down,
    // so it can be used here.
    CarTemplateTest() { CarTemplate::Register(world); }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. On
    // failure the caller gets an empty view and has to check its root.
    CarView Built() {
        engine::Entity* root = world.Instantiate(CarTemplate::path);
        EXPECT_NE(root, nullptr);
        return root ? Inspect(*root) : CarView{};
    }

    engine::World world;
};

// How the game comes by its cars: the main scene builds one, the launcher copies it under itself.
enum class Origin { built, copied, copiedUnderTurnedParent };

struct OriginCase {
    const char* name;
    Origin origin;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const OriginCase& origin, std::ostream* out) { *out << origin.name; }

class CarTemplateShapeTest : public CarTemplateTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(CarTemplateShapeTest, EveryBodyIsACompleteSkin) {
    CarView view = Built();
    ASSERT_NE(view.root, nullptr);
    if (GetParam().origin != Origin::built) {
        engine::Transform* parent = nullptr;
        if (GetParam().origin == Origin::copiedUnderTurnedParent) {
            engine::Entity& launcher = world.CreateEntity("Launcher");
            // Away from the origin and turned by 135 degrees, so world axes and car axes disagree
            // and a reference or position that mixes the two frames shows up.
            launcher.transform().SetPosition({12.0f, 0.5f, -40.0f});
            launcher.transform().SetRotation(engine::QuaternionMath::Euler(0.0f, 135.0f, 0.0f));
            parent = &launcher.transform();
        }
        engine::Entity* copy = world.Instantiate(*view.root, parent);
        ASSERT_NE(copy, nullptr);
        // From here on the checks look at the copy, while the original stays in the world; a
        // reference that still points into the original fails them.
        view = Inspect(*copy);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectHierarchy(view));
    // The root's capsule must already fit the first body, since Init and SetCarBody have not run
    // in this test.
    EXPECT_EQ(view.capsule->radius(), view.bodies[0]->capsuleColliderRadius);
    EXPECT_EQ(view.capsule->height(), view.bodies[0]->capsuleColliderHeight);
    for (size_t i = 0; i < view.bodies.size(); ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        ASSERT_NE(view.bodies[i], nullptr);
        ExpectBody(view, *view.bodies[i], i);
    }
}

// The last argument makes the test names from the case names, which therefore hold letters only:
// GoogleTest does not accept spaces there.
INSTANTIATE_TEST_SUITE_P(
    Origins, CarTemplateShapeTest,
    ::testing::Values(OriginCase{"Built", Origin::built}, OriginCase{"Copied", Origin::copied},
                      OriginCase{"CopiedUnderTurnedParent", Origin::copiedUnderTurnedParent}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTemplateTest, CoinMultiplierGrowsWithTheShopPage) {
    const CarView view = Built();
    ASSERT_GE(view.bodies.size(), 24u);
    std::map<int, int> perValue;
    int previous = 0;
    for (const Tarvik::CarBody* body : view.bodies) {
        // The multiplier may repeat but never drop from one body to the next, so the order of the
        // bodies is part of what is tested.
        EXPECT_GE(body->myCoinMultiplier, previous) << body->entity().name();
        previous = body->myCoinMultiplier;
        ++perValue[body->myCoinMultiplier];
    }
    EXPECT_EQ(view.bodies.front()->myCoinMultiplier, 1);
    // Three lottery pages of eight, then the specials.
    const std::map<int, int> pages{{1, 8}, {2, 8}, {3, 8}};
    for (const auto& [multiplier, count] : pages) EXPECT_EQ(perValue[multiplier], count) << "x" << multiplier;
    EXPECT_GE(perValue[5], 1);
    // The lookups with [] above add a missing key, so 1, 2, 3 and 5 are present by now. A size of
    // 4 therefore means that no other multiplier occurs.
    EXPECT_EQ(perValue.size(), 4u);
}

TEST_F(CarTemplateTest, BodiesDifferInColourAndSizeYetFitTheLot) {
    const CarView view = Built();
    std::vector<engine::Color> paints;
    std::vector<Vector3> sizes;
    for (const Tarvik::CarBody* body : view.bodies) {
        const engine::MeshRenderer* renderer = RendererOf(*body);
        ASSERT_TRUE(renderer && renderer->mesh);
        paints.push_back(renderer->materials.front()->color());
        sizes.push_back(renderer->mesh->bounds().size);
    }
    // Takes each pair once: 24 bodies make 276 comparisons. Both conditions must hold for a pair,
    // so a repainted body of the same size fails, and so does a resized one in the same colour.
    for (size_t a = 0; a < paints.size(); ++a)
        for (size_t b = a + 1; b < paints.size(); ++b) {
            SCOPED_TRACE("bodies " + std::to_string(a) + " and " + std::to_string(b));
            EXPECT_GT(glm::distance(Vector3(paints[a]), Vector3(paints[b])), 0.1f);
            EXPECT_GT(glm::length(sizes[a] - sizes[b]), 0.01f);
        }
    // Minis, normal cars and long vans (the model's length runs along x), yet every one fits the lot's
    // bays (5 by 2.6) and the launcher's queue slots 5.5 apart.
    auto [shortest, longest] = std::minmax_element(
        sizes.begin(), sizes.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
    EXPECT_LT(shortest->x, 3.7f);
    EXPECT_GT(longest->x, 4.6f);
    for (size_t i = 0; i < sizes.size(); ++i) {
        // In slots 5.5 apart, two neighbours of the greatest length still leave 0.3 between them.
        EXPECT_LE(sizes[i].x, 5.2f) << "body " << i;
        EXPECT_LE(sizes[i].z, 2.6f) << "body " << i;
    }
}

TEST_F(CarTemplateTest, CopiesShareMeshesAndMaterialsButNotEntities) {
    const CarView first = Built();
    // The second car is a copy of an entity and the third is built from the path again. Both ways
    // must end at the same meshes and materials.
    const CarView second = Inspect(*world.Instantiate(*first.root));
    const CarView third = Built();
    ASSERT_EQ(first.bodies.size(), second.bodies.size());
    ASSERT_EQ(first.bodies.size(), third.bodies.size());
    std::set<const engine::Mesh*> distinct;
    for (size_t i = 0; i < first.bodies.size(); ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        for (const CarView* other : {&second, &third}) {
            const Tarvik::CarBody& mine = *first.bodies[i];
            const Tarvik::CarBody& theirs = *other->bodies[i];
            EXPECT_EQ(RendererOf(mine)->mesh, RendererOf(theirs)->mesh);
            EXPECT_EQ(RendererOf(mine)->materials, RendererOf(theirs)->materials);
            EXPECT_EQ(mine.glowObject->GetComponent<engine::MeshRenderer>()->mesh,
                      theirs.glowObject->GetComponent<engine::MeshRenderer>()->mesh);
            // Each copy's references stay inside that copy.
            EXPECT_TRUE(theirs.bodyTrans->IsChildOf(other->root->transform()));
            EXPECT_TRUE(theirs.glowObject->transform().IsChildOf(other->root->transform()));
            EXPECT_EQ(theirs.disabledBodyParent.Get(), other->disabled);
            for (const auto& wheel : theirs.wheelsTrans)
                EXPECT_TRUE(wheel->IsChildOf(other->root->transform()));
        }
        // Collects the meshes of the first car alone. Should two designs share one, the set ends
        // up smaller than the number of bodies.
        distinct.insert(RendererOf(*first.bodies[i])->mesh.get());
    }
    EXPECT_EQ(distinct.size(), first.bodies.size()) << "one mesh per design";
    EXPECT_NE(second.car->body.Get(), first.car->body.Get());
    EXPECT_NE(second.car->carParent.Get(), first.car->carParent.Get());
}

TEST_F(CarTemplateTest, ModelsOutliveTheWorldThatFirstBuiltThem) {
    const engine::Mesh* before = nullptr;
    {
        engine::World other;
        CarTemplate::Register(other);
        engine::Entity* root = other.Instantiate(CarTemplate::path);
        ASSERT_NE(root, nullptr);
        // Body 3 stands for the rest. The address is kept only for comparison, because the world
        // that held this car is gone when it is used.
        before = RendererOf(*Inspect(*root).bodies[3])->mesh.get();
    }
    const CarView view = Built();
    EXPECT_EQ(RendererOf(*view.bodies[3])->mesh.get(), before);
    // Reading the mesh as well shows that its data is still there, and not just that the address
    // matches.
    EXPECT_GT(RendererOf(*view.bodies[3])->mesh->vertexCount(), 0);
}

// With the car's own set-up: one stop-light material per car, whichever body is shown, and the
// capsule taken from the shown body.
TEST_F(CarTemplateTest, CarSetUpFindsOneStopLightPerCarAndFitsTheCapsule) {
    CarView a = Built();
    // Copied before either car is initialised, so both start with the same shared materials and
    // the difference must come from Init.
    CarView b = Inspect(*world.Instantiate(*a.root));
    for (CarView* view : {&a, &b}) view->car->Init();
    ASSERT_NE(a.car->myStopLightMaterial, nullptr);
    ASSERT_NE(b.car->myStopLightMaterial, nullptr);
    EXPECT_NE(a.car->myStopLightMaterial, b.car->myStopLightMaterial)
        << "lighting one car must not light all";
    // Covers the hidden bodies too: switching the body later must not bring back a material that
    // other cars also use.
    for (const CarView* view : {&a, &b})
        for (const Tarvik::CarBody* body : view->bodies)
            EXPECT_EQ(RendererOf(*body)->materials.back(), view->car->myStopLightMaterial)
                << body->entity().name();

    const int last = static_cast<int>(a.bodies.size()) - 1;
    // Begins with a body other than the one shown at the start and ends back at 0, so a value left
    // over from the previous body would be noticed.
    for (int shown : {last, 1, 0}) {
        SCOPED_TRACE("body " + std::to_string(shown));
        a.car->SetCarBody(shown);
        const Tarvik::CarBody& body = *a.bodies[static_cast<size_t>(shown)];
        EXPECT_EQ(a.car->enabledBody, &body);
        EXPECT_EQ(a.capsule->radius(), body.capsuleColliderRadius);
        EXPECT_EQ(a.capsule->height(), body.capsuleColliderHeight);
        EXPECT_TRUE(
            engine::testing::VectorsNear(a.capsule->center(), {0.0f, 0.0f, body.capsuleColliderCenterZ}));
        // One skid mark entry per wheel, so the list has to be resized when a body with another
        // number of wheels is shown.
        EXPECT_EQ(a.car->skidmarksID.size(), body.wheelsTrans.size());
        // True only if the parents are active as well, so the shown body cannot be hanging under
        // the inactive DisabledBodies node.
        EXPECT_TRUE(body.entity().activeInHierarchy());
    }
}

} // namespace
} // namespace content
