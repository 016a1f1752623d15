#include "tests/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

namespace engine::testing {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class VolumePlacementTest : public PhysicsTest {};

TEST_F(VolumePlacementTest, MovingAParentBringsItsChildVolumeIntoTouch) {
    Make("zone", glm::vec3(0.0f), false).AddComponent<SphereCollider>().isTrigger = true;
    Entity& train = Make("train", glm::vec3(-10.0f, 0.0f, 0.0f), true);
    Entity& wagon = Make("wagon", glm::vec3(0.0f, 0.0f, 3.0f), false, &train.transform());
    wagon.AddComponent<BoxCollider>();
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_THAT(Heard(), IsEmpty());

    // Turning the train about its own axis swings the wagon onto the zone.
    train.transform().SetPosition(glm::vec3(-3.0f, 0.0f, 0.0f));
    train.transform().SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    Step();
    EXPECT_THAT(Heard(),
                UnorderedElementsAre("wagon trigger zone", "train trigger zone", "zone trigger wagon"));
}

TEST_F(VolumePlacementTest, GrowingScaleBringsVolumesIntoTouch) {
    Make("zone", glm::vec3(0.0f), false).AddComponent<BoxCollider>().isTrigger = true;
    Entity& car = Make("car", glm::vec3(2.0f, 0.0f, 0.0f), true);
    car.AddComponent<SphereCollider>();
    Step();
    EXPECT_THAT(Heard(), IsEmpty());
    car.transform().SetLocalScale(glm::vec3(1.0f, 1.0f, 3.2f));
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("car trigger zone", "zone trigger car"));
}

TEST_F(VolumePlacementTest, ChangingACenterOrSizeAfterCreationTakesEffect) {
    Make("zone", glm::vec3(0.0f), false).AddComponent<BoxCollider>().isTrigger = true;
    Entity& car = Make("car", glm::vec3(0.0f, 0.0f, 5.0f), true);
    auto& capsule = car.AddComponent<CapsuleCollider>();
    capsule.SetDirection(2);
    Step();
    EXPECT_THAT(Heard(), IsEmpty());
    capsule.SetCenter(glm::vec3(0.0f, 0.0f, -2.0f));
    Step();
    EXPECT_THAT(Heard(), IsEmpty()) << "capsule reaches z = 2, the zone ends at 0.5";
    capsule.SetHeight(5.0f);
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("car trigger zone", "zone trigger car"));
}

// A mirrored train (negative x scale, as trains running backwards are) carries a turned wagon: the
// wagon's volume sits at the mirrored place and lies along the mirrored direction, seen by rays from
// both ends of its long side and by a touch just inside its far end.
TEST_F(VolumePlacementTest, VolumesUnderAMirroredParentFollowTheMirror) {
    Entity& train = world.CreateEntity("train");
    train.transform().SetLocalScale(glm::vec3(-1.0f, 1.0f, 1.0f));
    train.AddComponent<Rigidbody>();
    Entity& wagon = world.CreateEntity("wagon", &train.transform());
    wagon.transform().SetLocalPosition(glm::vec3(3.0f, 0.0f, 0.0f));
    wagon.transform().SetLocalEulerAngles(glm::vec3(0.0f, 30.0f, 0.0f));
    wagon.AddComponent<BoxCollider>().SetSize(glm::vec3(1.0f, 1.0f, 4.0f));
    Step();

    const glm::vec3 centre(-3.0f, 0.0f, 0.0f);
    const float s = std::sin(glm::radians(30.0f)), c = std::cos(glm::radians(30.0f));
    const glm::vec3 along(-s, 0.0f, c); // local z turned by 30 degrees, then mirrored in x
    for (float end : {1.0f, -1.0f}) {
        SCOPED_TRACE(end);
        RaycastHit hit;
        ASSERT_TRUE(world.physics().Raycast(Ray{centre + along * (10.0f * end), -along * end}, 100.0f, hit));
        EXPECT_NEAR(hit.distance, 8.0f, 1e-3f) << "the end face, half the length from the centre";
        EXPECT_NEAR(glm::dot(hit.normal, along * end), 1.0f, 1e-3f);
    }
    Entity& zone = Make("zone", centre + along * 2.3f, false);
    zone.AddComponent<SphereCollider>().SetRadius(0.4f);
    zone.GetComponent<Collider>()->isTrigger = true;
    Entity& miss = Make("miss", centre + glm::vec3(s, 0.0f, c) * 2.3f, false);
    miss.AddComponent<SphereCollider>().SetRadius(0.4f);
    miss.GetComponent<Collider>()->isTrigger = true;
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("zone trigger wagon")) << "where an unmirrored wagon would end: nothing";
}

} // namespace
} // namespace engine::testing
