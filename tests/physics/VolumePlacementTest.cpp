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

} // namespace
} // namespace engine::testing
