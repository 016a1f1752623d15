#include "tests/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

namespace engine::testing {
namespace {

using ::testing::UnorderedElementsAre;

struct WallCase {
    const char* name;
    std::function<void(Entity&)> addWall;
    float reach; // the wall's extent on x plus the car's half width: closer than this they touch
};

const WallCase wallCases[] = {
    {"box wall", [](Entity& e) { e.AddComponent<BoxCollider>().SetSize(glm::vec3(1.0f, 2.0f, 4.0f)); }, 1.0f},
    {"sphere wall", [](Entity& e) { e.AddComponent<SphereCollider>().SetRadius(1.0f); }, 1.5f},
    {"capsule wall", [](Entity& e) { e.AddComponent<CapsuleCollider>().SetDirection(2); }, 1.0f},
};

class WallTouchTest : public PhysicsTest {
protected:
    // A wall that hears its touches and a unit box car with a body, far to its left.
    Entity& Setup(World& caseWorld, const WallCase& c) {
        heard.clear();
        Entity& wall = caseWorld.CreateEntity("wall");
        wall.AddComponent<TouchRecorder>(heard);
        c.addWall(wall);
        Entity& car = caseWorld.CreateEntity("car");
        car.transform().SetPosition(glm::vec3(-5.0f, 0.0f, 0.0f));
        car.AddComponent<Rigidbody>();
        car.AddComponent<TouchRecorder>(heard);
        car.AddComponent<BoxCollider>();
        return car;
    }

    // Steps once with the car at x; says whether a touch began.
    bool DriveTo(World& caseWorld, Entity& car, float x) {
        car.transform().SetPosition(glm::vec3(x, 0.1f, 0.0f));
        caseWorld.Step(frameStep);
        std::vector<std::string> touches = Heard();
        if (touches.empty()) return false;
        EXPECT_THAT(touches, UnorderedElementsAre("car collision wall", "wall collision car"));
        return true;
    }
};

// Nothing pushes volumes apart here, so a car drives right through a wall; contacts
// from the way in must not make it look as if it never left.
TEST_F(WallTouchTest, DrivingThroughAndBackReportsEachEntry) {
    for (const WallCase& c : wallCases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        Entity& car = Setup(caseWorld, c);
        const float beyond = c.reach + 0.3f;
        int entries = 0;
        for (float x = -3.0f; x < beyond; x += 0.1f) entries += DriveTo(caseWorld, car, x);
        for (int i = 0; i < 5; ++i) entries += DriveTo(caseWorld, car, beyond);
        EXPECT_EQ(entries, 1) << "through once, resting just beyond";
        for (float x = beyond; x > -3.0f; x -= 0.1f) entries += DriveTo(caseWorld, car, x);
        EXPECT_EQ(entries, 2) << "and back again";
    }
}

TEST_F(WallTouchTest, AHairApartIsNotTouching) {
    for (const WallCase& c : wallCases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        Entity& car = Setup(caseWorld, c);
        EXPECT_FALSE(DriveTo(caseWorld, car, -(c.reach + 0.01f)));
        EXPECT_TRUE(DriveTo(caseWorld, car, -(c.reach - 0.01f)));
    }
}

} // namespace
} // namespace engine::testing
