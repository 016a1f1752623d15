/*
 * Checks the touch, point and ray tests for spheres, capsules and boxes in three ways: on gaps
 * worked out by hand, against Bullet's general convex distance, and against a march along each
 * ray. Small builders fill in a VolumeShape, and the random tests draw their samples through the
 * same builders. Seeds are fixed, so a sample number in a failure message leads back to the same
 * shapes on the same toolchain. Counters at the end of the random tests make sure that enough
 * useful samples were really compared.
 */
#include "engine/physics/ShapeTests.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace engine::testing {
namespace {

using Kind = VolumeShape::Kind;
// The distance up to which two solids still count as touching, so a pair with a small gap can
// touch without overlapping.
constexpr float touch = 1e-3f;

VolumeShape Sphere(glm::vec3 center, float radius) {
    VolumeShape s;
    s.kind = Kind::sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

// Along world y unless turned.
VolumeShape Capsule(glm::vec3 center, float radius, float halfLength, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    // halfLength measures only the inner segment; the caps add the radius, so the capsule reaches
    // halfLength + radius from its centre. halfSegment repeats the axis and length as one world
    // vector and must be kept in step with both.
    VolumeShape s;
    s.kind = Kind::capsule;
    s.center = center;
    s.radius = radius;
    s.halfLength = halfLength;
    s.axes = glm::mat3_cast(turn);
    s.halfSegment = s.axes[1] * halfLength;
    return s;
}

// halfExtents are the outer size and include the rounding. A half size of 1 with rounding 0.04 is
// a core of 0.96 with a skin of 0.04 around it, so only edges and corners change and the faces
// stay where they are.
VolumeShape Box(glm::vec3 center, glm::vec3 half, float rounding = 0.0f, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    VolumeShape s;
    s.kind = Kind::box;
    s.center = center;
    s.halfExtents = half;
    s.rounding = rounding;
    s.axes = glm::mat3_cast(turn);
    return s;
}

// Takes degrees and an axis of any non-zero length.
glm::quat Turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

// Each case sets two solids a known gap apart (negative: overlapping); a hair closer they touch,
// a hair farther they do not.
TEST(ShapeTestsTest, TouchAtTheTrueDistanceOfEachPairOfShapes) {
    struct Case {
        const char* name;
        VolumeShape a;
        std::function<VolumeShape(float gap)> b;
    };
    const float root2 = std::sqrt(2.0f), root3 = std::sqrt(3.0f);
    // Each b places its shape so that g is the true gap. At the rounded corner, the core corner is
    // at 0.96 on each axis and the centres are 0.04 + 0.5 + g apart along the diagonal, which
    // gives (0.54 + g) / root3 per axis. A unit box turned by 45 degrees reaches root2 upwards, so
    // two crossed edges meet at 2 * root2. Sideways offsets such as 0.3 keep the closest points
    // off the centres.
    const Case cases[] = {
        {"sphere sphere", Sphere({0, 0, 0}, 1.0f), [](float g) { return Sphere({2.5f + g, 0, 0}, 1.5f); }},
        {"sphere beside a capsule", Capsule({0, 0, 0}, 0.5f, 2.0f),
         [](float g) { return Sphere({1.5f + g, 1.5f, 0}, 1.0f); }},
        {"sphere beyond a capsule's cap", Capsule({0, 0, 0}, 0.5f, 2.0f),
         [](float g) { return Sphere({0, 3.5f + g, 0}, 1.0f); }},
        {"parallel capsules", Capsule({0, 0, 0}, 0.5f, 2.0f),
         [](float g) { return Capsule({1.0f + g, 1.0f, 0}, 0.5f, 2.0f); }},
        {"crossing capsules", Capsule({0, 0, 0}, 0.5f, 2.0f),
         [](float g) { return Capsule({0, 0, 1.0f + g}, 0.5f, 2.0f, Turn(90, {0, 0, 1})); }},
        {"capsules end to end", Capsule({0, 0, 0}, 0.5f, 1.0f),
         [](float g) { return Capsule({0, 3.0f + g, 0}, 0.5f, 1.0f); }},
        {"sphere on a box face", Box({0, 0, 0}, {1, 2, 3}, 0.04f), [](float g) { return Sphere({1.5f + g, 0, 0}, 0.5f); }},
        {"sphere at a sharp box's corner", Box({0, 0, 0}, {1, 1, 1}),
         [=](float g) { return Sphere(glm::vec3(1.0f + (0.5f + g) / root3), 0.5f); }},
        {"sphere at a rounded box's corner", Box({0, 0, 0}, {1, 1, 1}, 0.04f),
         [=](float g) { return Sphere(glm::vec3(0.96f + (0.54f + g) / root3), 0.5f); }},
        {"capsule lying on a box face", Box({0, 0, 0}, {1, 1, 1}, 0.04f),
         [](float g) { return Capsule({0, 1.5f + g, 0}, 0.5f, 3.0f, Turn(90, {0, 0, 1})); }},
        {"capsule across a box edge", Box({0, 0, 0}, {1, 1, 1}, 0.04f),
         [=](float g) { return Capsule(glm::vec3(0.96f, 0.96f, 0) + (0.54f + g) * glm::vec3(1, 1, 0) / root2, 0.5f, 3.0f,
                                        Turn(90, {1, 0, 0})); }},
        {"capsule end towards a turned box", Box({0, 0, 0}, {1, 1, 1}, 0.0f, Turn(45, {0, 0, 1})),
         [=](float g) { return Capsule({0, root2 + 1.5f + g, 0}, 0.5f, 1.0f); }},
        {"boxes face to face", Box({0, 0, 0}, {1, 1, 1}, 0.04f), [](float g) { return Box({2.0f + g, 0.3f, 0}, {1, 1, 1}, 0.04f); }},
        {"boxes edge across edge", Box({0, 0, 0}, {1, 1, 1}, 0.0f, Turn(45, {0, 0, 1})),
         [=](float g) { return Box({0.3f, 2.0f * root2 + g, 0.2f}, {1, 1, 1}, 0.0f, Turn(90, {0, 1, 0}) * Turn(45, {0, 0, 1})); }},
        {"boxes corner to corner", Box({0, 0, 0}, {1, 1, 1}),
         [=](float g) { return Box(glm::vec3(2.0f) + glm::vec3(g) / root3, {1, 1, 1}); }},
        {"small box against a large one", Box({0, 0, 0}, {3, 3, 3}), [](float g) { return Box({0, 0, 3.5f + g}, {0.5f, 0.5f, 0.5f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gaps tried are 0.0008, which touches, -0.3, which overlaps deeply, and 0.003, which
        // does not touch. Each near miss is asked in both orders, as the pair may be handled by a
        // routine written for one order of kinds.
        EXPECT_TRUE(ShapeTests::Touching(c.a, c.b(touch - 2e-4f), touch));
        EXPECT_TRUE(ShapeTests::Touching(c.b(touch - 2e-4f), c.a, touch)) << "either order";
        EXPECT_TRUE(ShapeTests::Touching(c.a, c.b(-0.3f), touch)) << "overlapping";
        EXPECT_FALSE(ShapeTests::Touching(c.a, c.b(touch + 2e-3f), touch));
        EXPECT_FALSE(ShapeTests::Touching(c.b(touch + 2e-3f), c.a, touch));
    }
}

// Bullet's general convex distance (GJK, with its sampling solver for overlaps) as the reference.
// Its box with a margin is exactly a rounded box; its capsule lies along y.
std::unique_ptr<btConvexShape> ReferenceShape(const VolumeShape& s) {
    switch (s.kind) {
    case Kind::sphere: return std::make_unique<btSphereShape>(s.radius);
    // Bullet takes the distance between the cap centres, which is twice halfLength, without the
    // radius.
    case Kind::capsule: return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfLength);
    case Kind::box: {
        auto box = std::make_unique<btBoxShape>(btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
        // Set even when the rounding is 0, because a box shape starts with a margin of its own
        // that would round the reference. Changing the margin keeps the outer size.
        box->setMargin(s.rounding);
        return box;
    }
    }
    return nullptr;
}

btTransform Placement(const VolumeShape& s) {
    const glm::quat q = glm::quat_cast(s.axes);
    // Bullet's quaternion takes w last, whereas glm's constructor takes it first.
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(s.center.x, s.center.y, s.center.z));
}

float ReferenceDistance(const VolumeShape& a, const VolumeShape& b) {
    auto shapeA = ReferenceShape(a), shapeB = ReferenceShape(b);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    // The detector keeps plain pointers to the shapes and both solvers, so all of them must live
    // until the query is done.
    btGjkPairDetector detector(shapeA.get(), shapeB.get(), &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = Placement(a);
    input.m_transformB = Placement(b);
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    // A pair without a result is read as overlapping, since -1 lies below the touch distance.
    return result.m_hasResult ? result.m_distance : -1.0f;
}

VolumeShape RandomShape(std::mt19937& random, Kind kind) {
    std::uniform_real_distribution<float> place(-2.0f, 2.0f), size(0.2f, 1.5f), unit(-1.0f, 1.0f);
    const glm::vec3 center(place(random), place(random), place(random));
    glm::vec4 q(unit(random), unit(random), unit(random), unit(random));
    // Adding 1.5 keeps w at 0.5 or more, so the quaternion cannot be near zero when it is
    // normalised.
    const glm::quat turn = glm::normalize(glm::quat(q.w + 1.5f, q.x, q.y, q.z));
    switch (kind) {
    case Kind::sphere: return Sphere(center, size(random));
    case Kind::capsule: return Capsule(center, 0.5f * size(random), size(random), turn);
    case Kind::box: {
        const glm::vec3 half(size(random), size(random), size(random));
        // About half the boxes are sharp. The rest are rounded by a tenth of their smallest half
        // size, up to 0.04: a half size of 0.2 gives 0.02, and 0.4 or more gives 0.04.
        return Box(center, half, (random() % 2) ? std::min(0.04f, 0.1f * std::min({half.x, half.y, half.z})) : 0.0f, turn);
    }
    }
    return {};
}

// Thousands of random placements of every pair of kinds: touching exactly when the reference
// distance is within the touch distance, leaving out a band of its own tolerance around the edge.
TEST(ShapeTestsTest, AgreesWithGeneralConvexDistanceOnRandomPlacements) {
    std::mt19937 random(7);
    const Kind kinds[] = {Kind::sphere, Kind::capsule, Kind::box};
    for (Kind ka : kinds)
        for (Kind kb : kinds) {
            int compared = 0, near = 0;
            for (int i = 0; i < 3000; ++i) {
                VolumeShape a = RandomShape(random, ka), b = RandomShape(random, kb);
                // Two boxes meet as sharp ones.
                if (ka == Kind::box && kb == Kind::box) a.rounding = b.rounding = 0.0f;
                // Measured after the roundings are cleared, so that the reference and the tested
                // function see the same two solids.
                const float reference = ReferenceDistance(a, b);
                // Leaves out references between -0.001 and 0.003, where the two methods may differ
                // by rounding alone.
                if (std::abs(reference - touch) < 2e-3f) continue;
                ++compared;
                near += reference > 0.0f && reference < 0.2f;
                ASSERT_EQ(ShapeTests::Touching(a, b, touch), reference <= touch)
                    << "kinds " << int(ka) << "/" << int(kb) << " sample " << i << " reference " << reference;
            }
            // At most 500 of the 3000 samples may be left out. The second count asks for pairs
            // less than 0.2 apart, without which the test could pass on clear overlaps and wide
            // gaps alone.
            EXPECT_GT(compared, 2500);
            EXPECT_GT(near, 30) << "the samples include pairs just apart";
        }
}

// The shape a hair smaller all round.
VolumeShape Shrunk(VolumeShape s, float by) {
    // A capsule's segment stays as it is, so losing radius draws in its sides and caps alike. The
    // smallest random radius is about 0.1, well above the amount taken off here.
    s.radius -= by;
    s.halfExtents -= glm::vec3(by);
    return s;
}

// Rays from outside, aimed near the shape, against a march along the ray: the entry lies on the
// surface with the ray outside just before it, no later than the first marched point well inside,
// and a ray that misses has no point well inside.
TEST(ShapeTestsTest, RaysEnterWhereTheyFirstReachTheSurface) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Kind kinds[] = {Kind::sphere, Kind::capsule, Kind::box};
    constexpr float length = 10.0f, stride = 5e-3f, hair = 1e-3f;
    for (Kind kind : kinds) {
        int hits = 0;
        for (int i = 0; i < 500; ++i) {
            SCOPED_TRACE(::testing::Message() << "kind " << int(kind) << " sample " << i);
            const VolumeShape s = RandomShape(random, kind);
            // The origin is 6 units from the centre, while the largest random box reaches 1.5 *
            // root 3, about 2.6. Rays therefore start outside, and a length of 10 is enough to
            // pass the whole shape. Aiming up to 1.2 off on each axis produces both hits and
            // misses.
            const glm::vec3 origin = s.center + 6.0f * glm::normalize(glm::vec3(unit(random), unit(random), unit(random)));
            const glm::vec3 aim = s.center + 1.2f * glm::vec3(unit(random), unit(random), unit(random));
            const glm::vec3 direction = glm::normalize(aim - origin);
            const VolumeShape inner = Shrunk(s, hair);
            float deep = -1.0f;
            // The march stops at the first point inside the shrunken shape, and deep stays at -1
            // if there is none. A ray that only grazes the outer hair can thus hit while deep is
            // negative, which is why the order of entry and deep is checked only when deep was
            // found.
            for (float t = 0.0f; t <= length && deep < 0.0f; t += stride)
                if (ShapeTests::PointDistanceSquared(inner, origin + direction * t) == 0.0f) deep = t;

            float entry = 0.0f;
            glm::vec3 normal(0.0f);
            if (!ShapeTests::RayEntry(s, origin, direction, length, entry, normal)) {
                EXPECT_LT(deep, 0.0f) << "missed a shape the ray goes well into";
                continue;
            }
            ++hits;
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
            // The limit is on a squared distance, so 1e-6 allows 0.001. The next check steps back
            // by that same length and must find the point strictly outside.
            EXPECT_LE(ShapeTests::PointDistanceSquared(s, origin + direction * entry), 1e-6f) << "on the surface";
            EXPECT_GT(ShapeTests::PointDistanceSquared(s, origin + direction * (entry - hair)), 0.0f) << "outside before";
            if (deep >= 0.0f) EXPECT_LE(entry, deep);
            // A step of one hair along the normal has to leave the shape; an inward normal would
            // lead inside, where the distance is 0.
            const glm::vec3 outward = origin + direction * entry + normal * hair;
            EXPECT_GT(ShapeTests::PointDistanceSquared(s, outward), 0.0f) << "the normal points out";
        }
        // Guards against a test that passes because nearly every ray misses.
        EXPECT_GT(hits, 100);
    }
    // Left unset, as both calls must return false and neither value is read. The box's near face
    // is at z = 4, just 0.1 beyond the length of 3.9.
    float entry;
    glm::vec3 normal;
    EXPECT_FALSE(ShapeTests::RayEntry(Sphere({0, 0, 0}, 1.0f), {0, 0, 0.5f}, {0, 0, 1}, 10.0f, entry, normal))
        << "a ray from inside does not enter";
    EXPECT_FALSE(ShapeTests::RayEntry(Box({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, 3.9f, entry, normal))
        << "too short";
}

} // namespace
} // namespace engine::testing
