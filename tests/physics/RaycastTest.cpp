/*
 * Casts rays into small worlds and checks which collider is hit, where, and at what distance.
 * Boxes of default size reach 0.5 from their centre, so a box centred at z = 5 is entered at 4.5,
 * and the expected distances follow from that. Several tests change a transform, a dimension or
 * the active state and cast again without a Step, so queries have to see the current state of the
 * world and not that of the last simulation step.
 */
#include "tests/physics/PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/math/QuaternionMath.h"
#include "tests/math/MathExpect.h"

namespace engine::testing {
namespace {

// Adds a ray and a box maker to the shared fixture. Box entities are made without the touch
// recorder or a body, as rays need only a collider.
class RaycastTest : public PhysicsTest {
protected:
    // From far out on +x towards -x: the hit distance gives the volume's extent on +x.
    static Ray FromPlusX() { return Ray{glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(-1.0f, 0.0f, 0.0f)}; }

    Entity& Box(const std::string& name, glm::vec3 position, bool trigger = false) {
        Entity& entity = world.CreateEntity(name);
        entity.transform().SetPosition(position);
        entity.AddComponent<BoxCollider>().isTrigger = trigger;
        return entity;
    }
};

TEST_F(RaycastTest, HitsTheNearestVolumeWithPointNormalAndDistance) {
    // The farther box is created first, so returning the first volume found would fail. The near
    // box is entered at 4 - 0.5 = 3.5, and the normal points back against the ray.
    Entity& far = Box("far", glm::vec3(0.0f, 0.0f, 8.0f));
    Entity& near = Box("near", glm::vec3(0.0f, 0.0f, 4.0f));
    Box("behind", glm::vec3(0.0f, 0.0f, -4.0f));
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, 100.0f, hit));
    EXPECT_EQ(hit.collider, near.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_TRUE(VectorsNear(hit.point, glm::vec3(0.0f, 0.0f, 3.5f), 1e-3f));
    EXPECT_TRUE(VectorsNear(hit.normal, glm::vec3(0.0f, 0.0f, -1.0f), 1e-3f));

    // Takes effect without a Step in between: the next ray already passes through to the far box.
    near.SetActive(false);
    ASSERT_TRUE(world.physics().Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, 100.0f, hit));
    EXPECT_EQ(hit.collider, far.GetComponent<Collider>()) << "an inactive entity's volume is out";
}

TEST_F(RaycastTest, RespectsMaxDistance) {
    Box("wall", glm::vec3(0.0f, 0.0f, 5.0f));
    const Ray ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    RaycastHit hit;
    // The wall's face is at 4.5, so 4.4 falls short and 4.6 reaches it. An infinite distance is
    // allowed, while a zero distance or a zero direction hits nothing.
    EXPECT_FALSE(world.physics().Raycast(ray, 4.4f, hit));
    EXPECT_TRUE(world.physics().Raycast(ray, 4.6f, hit));
    EXPECT_TRUE(world.physics().Raycast(ray, std::numeric_limits<float>::infinity(), hit));
    EXPECT_FALSE(world.physics().Raycast(ray, 0.0f, hit));
    EXPECT_FALSE(world.physics().Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f)}, 10.0f, hit));
}

TEST_F(RaycastTest, UnnormalisedDirectionStillMeasuresInWorldUnits) {
    Box("wall", glm::vec3(0.0f, 0.0f, 5.0f));
    RaycastHit hit;
    // Both the limit and the result are in world units. Measured in lengths of the direction
    // vector, the hit would read 4.5 / 3 = 1.5.
    ASSERT_TRUE(world.physics().Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 3.0f)}, 4.6f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(RaycastTest, CanLookThroughTriggers) {
    Entity& zone = Box("zone", glm::vec3(0.0f, 0.0f, 3.0f), true);
    Entity& wall = Box("wall", glm::vec3(0.0f, 0.0f, 6.0f));
    const Ray ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast(ray, 100.0f, hit));
    EXPECT_EQ(hit.collider, zone.GetComponent<Collider>());
    // The last argument leaves triggers out. By default they count, so the first ray stops at the
    // zone.
    ASSERT_TRUE(world.physics().Raycast(ray, 100.0f, hit, false));
    EXPECT_EQ(hit.collider, wall.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(RaycastTest, StartingInsideAVolumeGoesThroughIt) {
    // The room reaches 2 units each way around the ray's origin. Neither its inside faces nor the
    // start point count as a hit, so the wall at 5.5 is the first one.
    world.CreateEntity("room").AddComponent<BoxCollider>().SetSize(glm::vec3(4.0f));
    Entity& wall = Box("wall", glm::vec3(0.0f, 0.0f, 6.0f));
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, 100.0f, hit));
    EXPECT_EQ(hit.collider, wall.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(RaycastTest, SeesVolumesWhereTheirTransformsAreNow) {
    Entity& wall = Box("wall", glm::vec3(0.0f, 0.0f, 5.0f));
    // The step lets the physics world take in the wall at its old place, where the ray would enter
    // at 4.5. Only then does the move test anything.
    Step();
    wall.transform().SetPosition(glm::vec3(0.0f, 0.0f, 9.0f));
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f) << "moved after the step, before the ray";
}

// Each case probes one extent of one shape with a ray from +x (or +y, +z).
TEST_F(RaycastTest, ShapesFollowTheirDimensionsScaleAndCenter) {
    struct Case {
        const char* name;
        std::function<void(Entity&)> build;
        glm::vec3 scale;
        glm::vec3 probeAxis; // the ray comes from 10 units along this axis, towards the origin
        float expectedExtent;
    };
    auto box = [](glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
        // Captures by value, because the returned builder runs after size and center have gone out
        // of scope.
        return [=](Entity& e) {
            auto& v = e.AddComponent<BoxCollider>();
            v.SetSize(size);
            v.SetCenter(center);
        };
    };
    auto sphere = [](float radius) {
        return [=](Entity& e) { e.AddComponent<SphereCollider>().SetRadius(radius); };
    };
    auto capsule = [](float radius, float height, int direction) {
        return [=](Entity& e) {
            auto& v = e.AddComponent<CapsuleCollider>();
            v.SetRadius(radius);
            v.SetHeight(height);
            v.SetDirection(direction);
        };
    };
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, one{1.0f};
    // The scaled cases follow from a few products. A centre at 1 scaled by 2 lies at 2, and the
    // half size of 1 brings the extent to 3. A sphere cannot be stretched, so 0.5 * 4 = 2 holds on
    // every axis. The capsule along z has half height 4 * 2 / 2 = 4, and its radius is 0.5 * 3 =
    // 1.5. A negative scale counts by its size.
    const Case cases[] = {
        {"unit box", box(one), one, x, 0.5f},
        {"box size", box(glm::vec3(4, 2, 6)), one, z, 3.0f},
        {"box scaled per axis", box(one), glm::vec3(2, 3, 4), y, 1.5f},
        {"box negative scale", box(one), glm::vec3(-2, 1, 1), x, 1.0f},
        {"box center is scaled", box(one, glm::vec3(1, 0, 0)), glm::vec3(2, 1, 1), x, 3.0f},
        {"sphere radius", sphere(2.0f), one, y, 2.0f},
        {"sphere takes the largest scale axis", sphere(0.5f), glm::vec3(1, 4, 2), x, 2.0f},
        {"capsule along y: half height", capsule(0.5f, 3.0f, 1), one, y, 1.5f},
        {"capsule along y: radius", capsule(0.5f, 3.0f, 1), one, x, 0.5f},
        {"capsule along x", capsule(0.5f, 3.0f, 0), one, x, 1.5f},
        {"capsule along z: height scales with z", capsule(0.5f, 4.0f, 2), glm::vec3(1, 1, 2), z, 4.0f},
        {"capsule along z: radius takes the larger of x and y", capsule(0.5f, 4.0f, 2), glm::vec3(1, 3, 1), x,
         1.5f},
        {"capsule shorter than its caps is a sphere", capsule(1.0f, 0.5f, 1), one, y, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a world of its own, so no earlier volume stands in the ray's way.
        World caseWorld;
        Entity& e = caseWorld.CreateEntity("volume");
        e.transform().SetLocalScale(c.scale);
        c.build(e);
        RaycastHit hit;
        ASSERT_TRUE(caseWorld.physics().Raycast(Ray{c.probeAxis * 10.0f, -c.probeAxis}, 100.0f, hit));
        // The ray starts 10 units out and heads for the origin, so what is left of the 10 is the
        // volume's extent on that side.
        EXPECT_NEAR(10.0f - hit.distance, c.expectedExtent, 1e-3f);
    }
}

TEST_F(RaycastTest, LiveShapesRebuildWhenTheirDimensionsOrScaleChange) {
    Entity& e = world.CreateEntity("volume");
    auto& volume = e.AddComponent<BoxCollider>();
    Step();
    RaycastHit hit;
    // Uses EXPECT because a fatal assertion returns without a value and cannot stand in a lambda
    // that returns one. No Step runs between the changes, so each cast has to see the new shape by
    // itself.
    auto extent = [&] {
        EXPECT_TRUE(world.physics().Raycast(FromPlusX(), 100.0f, hit));
        return 10.0f - hit.distance;
    };
    EXPECT_NEAR(extent(), 0.5f, 1e-3f);
    volume.SetSize(glm::vec3(3.0f, 1.0f, 1.0f));
    EXPECT_NEAR(extent(), 1.5f, 1e-3f);
    e.transform().SetLocalScale(glm::vec3(2.0f, 1.0f, 1.0f));
    EXPECT_NEAR(extent(), 3.0f, 1e-3f);
    // The changes add up: half of size 3 at scale 2 is 3, and the centre offset of 1 scales to 2,
    // giving 5.
    volume.SetCenter(glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(extent(), 5.0f, 1e-3f);
}

TEST_F(RaycastTest, ChildVolumesFollowTheirParentsPlacement) {
    Entity& train = world.CreateEntity("train");
    Entity& wagon = world.CreateEntity("wagon", &train.transform());
    wagon.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 3.0f));
    auto& volume = wagon.AddComponent<BoxCollider>();
    volume.SetSize(glm::vec3(1.0f, 1.0f, 2.0f));
    Step();

    // A quarter turn about y carries local +z to world +x, and the box's long side with it.
    train.transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    // The wagon ends up at (3, 1, 0) with its 2-unit side along x, so its face is at x = 4 and the
    // ray from 10 travels 6. If the position followed but the box kept its old heading, the
    // distance would be 6.5.
    train.transform().SetRotation(QuaternionMath::Euler(glm::vec3(0.0f, 90.0f, 0.0f)));
    Step();
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast(Ray{glm::vec3(10.0f, 1.0f, 0.0f), glm::vec3(-1, 0, 0)}, 100.0f, hit));
    EXPECT_EQ(hit.collider, &volume);
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    // Had the parent's move reached the wagon without the turn, it would sit at (0, 1, 3), right
    // in this ray's path.
    EXPECT_FALSE(world.physics().Raycast(Ray{glm::vec3(0.0f, 1.0f, 10.0f), glm::vec3(0, 0, -1)}, 100.0f, hit))
        << "nothing is left where the wagon was";
}

TEST_F(RaycastTest, CapsuleRefusesAnAxisThatIsNotOne) {
    LogCapture capture;
    auto& capsule = world.CreateEntity("car").AddComponent<CapsuleCollider>();
    // Valid directions are 0, 1 and 2. A refused value leaves the capsule along y and is reported
    // through the log, which the capture has to be listening to before the call.
    capsule.SetDirection(3);
    EXPECT_EQ(capsule.direction(), 1);
    EXPECT_TRUE(capture.ContainsError("CapsuleCollider direction 3 is not an axis (0, 1 or 2)"));
}

} // namespace
} // namespace engine::testing
