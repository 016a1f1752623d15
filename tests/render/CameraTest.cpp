/*
 * Checks how a camera converts between screen pixels and world space, and which camera counts as
 * the main one. The fixture supplies a world with an 800 x 600 screen and a tilted, displaced
 * camera. Tests send pixels out as rays and bring points back, or compare the matrices with known
 * points. The main-camera test builds its own world and changes activity and flags step by step,
 * so its expectations depend on the order of those steps.
 */
#include "engine/render/Camera.h"
#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"

#include "tests/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using engine::testing::VectorsNear;

class CameraTest : public ::testing::Test {
protected:
    // A position away from the origin and a turn about two axes keep errors in translation or
    // rotation order from cancelling out.
    void SetUp() override {
        world.screen() = {800, 600};
        camera.entity().transform().SetPosition({3.0f, 4.0f, -10.0f});
        camera.entity().transform().SetRotation(QuaternionMath::Euler(20.0f, 35.0f, 0.0f));
    }

    // The world must be declared before the camera: members are initialised in declaration order,
    // and the reference below is obtained from the world.
    World world;
    Camera& camera = world.CreateEntity("Main Camera").AddComponent<Camera>();
};

TEST_F(CameraTest, RayThroughTheScreenCentreRunsAlongForward) {
    Ray ray = camera.ScreenPointToRay({400.0f, 300.0f});
    Vector3 forward = camera.transform().forward();
    EXPECT_TRUE(VectorsNear(ray.direction, forward));
    // Rays start on the near plane, not at the camera's position.
    EXPECT_TRUE(VectorsNear(ray.origin, camera.transform().position() + forward * camera.nearClipPlane));
}

struct PixelCase {
    const char* name;
    Vector2 pixel;
};

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
    const PixelCase cases[] = {
        {"bottom left corner", {0.0f, 0.0f}},
        {"top right corner", {800.0f, 600.0f}},
        {"left of centre, high", {120.0f, 510.0f}},
        {"right, low", {700.0f, 40.0f}},
    };
    Vector3 position = camera.transform().position();
    Vector3 forward = camera.transform().forward();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ray ray = camera.ScreenPointToRay(c.pixel);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Distances are measured along the ray, while screen.z is depth along forward. For a
        // corner pixel the ray is oblique, so 25 units along it add only about 18 units of depth.
        for (float distance : {1.0f, 25.0f, 400.0f}) {
            Vector3 point = ray.GetPoint(distance);
            Vector3 screen = camera.WorldToScreenPoint(point);
            EXPECT_NEAR(screen.x, c.pixel.x, 0.05f) << "at " << distance;
            EXPECT_NEAR(screen.y, c.pixel.y, 0.05f) << "at " << distance;
            EXPECT_NEAR(screen.z, glm::dot(point - position, forward), 1e-3f) << "at " << distance;
        }
    }
}

TEST_F(CameraTest, ScreenReadsLeftHandedWithYUpAndTheFieldOfViewVertical) {
    // With the camera at the origin and unrotated, world axes and camera axes coincide. The field
    // of view is not set here, so the numbers rely on a default of 60 degrees.
    camera.transform().SetPosition(Vector3Zero);
    camera.transform().SetRotation(QuaternionIdentity);
    float edge = std::tan(30.0f * 3.14159265f / 180.0f) * 10.0f; // half of the 60 degree view at 10 units
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    };
    // At depth 10 the half height is about 5.77 and the half width 4/3 of that, about 7.70, from
    // the 800:600 aspect. Two thirds of edge to the left is half the half width: 400 - 200 = 200.
    // Half of edge downwards gives 300 - 150 = 150.
    const Case cases[] = {
        {"straight ahead", {0.0f, 0.0f, 10.0f}, {400.0f, 300.0f, 10.0f}},
        {"right is right", {edge * 4.0f / 3.0f, 0.0f, 10.0f}, {800.0f, 300.0f, 10.0f}},
        {"up is up", {0.0f, edge, 10.0f}, {400.0f, 600.0f, 10.0f}},
        {"down and left", {-edge * 2.0f / 3.0f, -edge / 2.0f, 10.0f}, {200.0f, 150.0f, 10.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VectorsNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f));
    }
    // Depth keeps its sign, so z alone tells whether a point lies behind the camera.
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 0.0f, -5.0f}).z, 0.0f); // behind
}

TEST_F(CameraTest, MatricesGiveGlEyeSpaceAndClipDepth) {
    Matrix4 view = camera.ViewMatrix();
    Vector3 position = camera.transform().position();
    Vector3 ahead = position + camera.transform().forward() * 2.0f;
    Vector3 right = position + camera.transform().right();
    // The view matrix flips z: the engine looks along +z, GL eye space along -z, so 2 units ahead
    // becomes z = -2 while right stays +x.
    EXPECT_TRUE(VectorsNear(Vector3(view * glm::vec4(position, 1.0f)), Vector3Zero, 1e-4f));
    EXPECT_TRUE(VectorsNear(Vector3(view * glm::vec4(ahead, 1.0f)), {0.0f, 0.0f, -2.0f}, 1e-4f));
    EXPECT_TRUE(VectorsNear(Vector3(view * glm::vec4(right, 1.0f)), {1.0f, 0.0f, 0.0f}, 1e-4f));

    Matrix4 viewProjection = camera.ProjectionMatrix() * view;
    auto clipDepth = [&](float distance) {
        glm::vec4 clip = viewProjection * glm::vec4(position + camera.transform().forward() * distance, 1.0f);
        // Depth is only comparable after the division by w; near and far then land on -1 and 1.
        return clip.z / clip.w;
    };
    EXPECT_NEAR(clipDepth(camera.nearClipPlane), -1.0f, 1e-4f);
    EXPECT_NEAR(clipDepth(camera.farClipPlane), 1.0f, 1e-3f);
}

TEST(CameraMainTest, FirstEnabledMarkedCameraOnAnActiveEntity) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& plain = world.CreateEntity("plain").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);

    Entity& hidden = world.CreateEntity("hidden");
    auto& first = hidden.AddComponent<Camera>();
    first.isMain = true;
    hidden.SetActive(false);
    auto& second = world.CreateEntity("second").AddComponent<Camera>();
    second.isMain = true;
    EXPECT_EQ(Camera::main(), &second);

    // Reactivating this entity after the second camera was set up still puts its camera first, so
    // the search follows creation order and not the order of enabling.
    hidden.SetActive(true);
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    plain.isMain = true;
    EXPECT_EQ(Camera::main(), &plain);
}

} // namespace
} // namespace engine
