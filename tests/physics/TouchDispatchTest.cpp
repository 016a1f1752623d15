/*
 * Checks which touch callbacks a physics step hands out, to whom and how often. A test builds
 * entities with volumes, bodies and recorders, places them apart or overlapping, steps the world
 * and compares the recorded lines, which read as hearer, kind, other side. The lines gather in one
 * list of the fixture, and reading it through Heard also empties it, so an expectation covers the
 * steps since the previous read. Expected lines are matched without regard to order, so which side
 * is told first stays open. Tests with a case table use a new world per case but the same list, so
 * they clear it first.
 */
#include "tests/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A unit box here starts at x = 19.5, which leaves a gap of 19 to a sphere of radius 0.5 at the
// origin.
const glm::vec3 farAway{20.0f, 0.0f, 0.0f};
// A unit box here overlaps a sphere of radius 0.5 at the origin.
const glm::vec3 overlapping{0.8f, 0.0f, 0.0f};

class TouchDispatchTest : public PhysicsTest {};

// A report marks the change from apart to touching, not the touching itself. The car therefore has
// to leave for one step before the same pair can report a second time.
TEST_F(TouchDispatchTest, TriggerBeginIsHeardOncePerTouchByBothSides) {
    Entity& coin = Make("coin", glm::vec3(0.0f), false);
    auto& coinVolume = coin.AddComponent<SphereCollider>();
    coinVolume.isTrigger = true;
    Entity& car = Make("car", farAway, true);
    auto& carVolume = car.AddComponent<BoxCollider>();
    Step();
    EXPECT_THAT(Heard(), IsEmpty());

    car.transform().SetPosition(overlapping);
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("car trigger coin", "coin trigger car"));
    // The recorder receives the other side's collider, so the car must hold the coin's volume and
    // the coin the car's. The lists are compared before the second touch, while they still have
    // one entry.
    EXPECT_THAT(car.GetComponent<TouchRecorder>()->others, ElementsAre(&coinVolume));
    EXPECT_THAT(coin.GetComponent<TouchRecorder>()->others, ElementsAre(&carVolume));

    // The box now spans x = 0.4 to 1.4 and the sphere ends at 0.5, so the pair still overlaps
    // after a real move.
    car.transform().SetPosition(overlapping + glm::vec3(0.1f, 0.0f, 0.0f));
    Step();
    Step();
    EXPECT_THAT(Heard(), IsEmpty()) << "still overlapping, even while moving";

    car.transform().SetPosition(farAway);
    Step();
    EXPECT_THAT(Heard(), IsEmpty()) << "leaving is not reported";

    car.transform().SetPosition(overlapping);
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("car trigger coin", "coin trigger car")) << "a new touch";
}

// Neither volume has to move for a first report: the pair is new to the first step, and the second
// step already knows it and stays silent.
TEST_F(TouchDispatchTest, VolumesThatAlreadyOverlapWhenCreatedReportAtTheFirstStep) {
    Make("coin", glm::vec3(0.0f), false).AddComponent<SphereCollider>().isTrigger = true;
    Make("car", overlapping, true).AddComponent<BoxCollider>();
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("car trigger coin", "coin trigger car"));
    Step();
    EXPECT_THAT(Heard(), IsEmpty());
}

// One trigger flag on either side is enough to turn the callback into a trigger for both; only two
// solid volumes give a collision. Both sides hear the same kind, whichever of them carries the
// flag.
TEST_F(TouchDispatchTest, KindOfCallbackFollowsTheTriggerFlagOfEitherSide) {
    struct Case {
        const char* name;
        bool carIsTrigger;
        bool wallIsTrigger;
        const char* kind;
    };
    const Case cases[] = {
        {"solid against solid", false, false, "collision"},
        {"solid against trigger", false, true, "trigger"},
        {"trigger against solid", true, false, "trigger"},
        {"trigger against trigger", true, true, "trigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        // The recorders of each case's world write into this one list, so lines left by a failed
        // case would otherwise count against the next one.
        heard.clear();
        Entity& wall = caseWorld.CreateEntity("wall");
        wall.AddComponent<TouchRecorder>(heard);
        wall.AddComponent<BoxCollider>().isTrigger = c.wallIsTrigger;
        Entity& car = caseWorld.CreateEntity("car");
        car.transform().SetPosition(glm::vec3(0.5f, 0.0f, 0.0f));
        car.AddComponent<Rigidbody>();
        car.AddComponent<TouchRecorder>(heard);
        car.AddComponent<CapsuleCollider>().isTrigger = c.carIsTrigger;
        caseWorld.Step(frameStep);
        std::string kind = c.kind;
        EXPECT_THAT(Heard(), UnorderedElementsAre("car " + kind + " wall", "wall " + kind + " car"));
    }
}

// A volume on a child belongs to the body of an ancestor, and both entities hear the touch. The
// other side is told once, about the entity that holds the volume: three lines, with no "zone
// trigger train" among them.
TEST_F(TouchDispatchTest, VolumeBelowItsBodyAlsoReachesTheBodyEntity) {
    Entity& train = Make("train", glm::vec3(0.0f), true);
    Entity& wagon = Make("wagon", farAway, false, &train.transform());
    wagon.AddComponent<BoxCollider>();
    Entity& zone = Make("zone", glm::vec3(0.0f), false);
    zone.AddComponent<BoxCollider>().isTrigger = true;
    Step();
    EXPECT_THAT(Heard(), IsEmpty());

    // The train stands at the origin, so the wagon's box spans x = 0.4 to 1.4 and meets the zone's
    // box, which ends at 0.5, by 0.1.
    wagon.transform().SetLocalPosition(glm::vec3(0.9f, 0.0f, 0.0f));
    Step();
    EXPECT_THAT(Heard(),
                UnorderedElementsAre("wagon trigger zone", "train trigger zone", "zone trigger wagon"));
}

// Here the volume's entity and the body's entity are the same one, so the two notices of the train
// and wagon case must fall together into a single line.
TEST_F(TouchDispatchTest, VolumeOnItsBodyEntityIsHeardThereOnlyOnce) {
    Make("zone", glm::vec3(0.0f), false).AddComponent<BoxCollider>().isTrigger = true;
    Make("car", overlapping, true).AddComponent<BoxCollider>();
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("car trigger zone", "zone trigger car"));
}

// Expects a pair to count only if at least one side has a body and the two sides do not share it.
// Both volumes are triggers and overlap by half a unit in each case, so the bodies alone decide
// the result.
TEST_F(TouchDispatchTest, PairsReportOnlyWhenABodyIsInvolvedAndNeverWithinOneBody) {
    struct Case {
        const char* name;
        bool firstBody;
        bool secondBody;
        bool sameBody; // both volumes under one body holder
        bool heard;
    };
    const Case cases[] = {
        {"static against static", false, false, false, false},
        {"body against static", true, false, false, true},
        {"static against body", false, true, false, true},
        {"kinematic body against kinematic body", true, true, false, true},
        {"two volumes of one body", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        heard.clear();
        Entity& holder = caseWorld.CreateEntity("holder");
        if (c.sameBody) holder.AddComponent<Rigidbody>();
        // With a null parent the two entities are roots and the holder plays no part; otherwise
        // its body takes in both volumes.
        Transform* parent = c.sameBody ? &holder.transform() : nullptr;
        Entity& first = caseWorld.CreateEntity("first", parent);
        Entity& second = caseWorld.CreateEntity("second", parent);
        second.transform().SetLocalPosition(glm::vec3(0.5f, 0.0f, 0.0f));
        if (c.firstBody) first.AddComponent<Rigidbody>();
        if (c.secondBody) second.AddComponent<Rigidbody>();
        for (Entity* e : {&first, &second}) {
            e->AddComponent<TouchRecorder>(heard);
            e->AddComponent<BoxCollider>().isTrigger = true;
        }
        caseWorld.Step(frameStep);
        // A pair that counts gives two lines, one per side, but is a single touching pair. The
        // pair count also shows that a silent pair was never kept as touching, rather than merely
        // left unreported.
        EXPECT_EQ(Heard().size(), c.heard ? 2u : 0u);
        EXPECT_EQ(caseWorld.physics().touchingPairCount(), c.heard ? 1 : 0)
            << "filtered before the narrow phase";
    }
}

// Switching a volume off by its collider, its entity or a parent takes it out of the world and
// forgets its touches. Coming back inside another volume therefore starts a new touch, even if the
// volume never moved.
TEST_F(TouchDispatchTest, TakenOutVolumesAreSilentAndReportAgainWhenBack) {
    struct Case {
        const char* name;
        std::function<void(Entity& root, Entity& car, bool live)> set;
    };
    const Case cases[] = {
        {"collider disabled",
         [](Entity&, Entity& car, bool live) { car.GetComponent<Collider>()->SetEnabled(live); }},
        {"entity inactive", [](Entity&, Entity& car, bool live) { car.SetActive(live); }},
        {"parent inactive", [](Entity& root, Entity&, bool live) { root.SetActive(live); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        heard.clear();
        Entity& coin = caseWorld.CreateEntity("coin");
        coin.AddComponent<TouchRecorder>(heard);
        coin.AddComponent<SphereCollider>().isTrigger = true;
        Entity& root = caseWorld.CreateEntity("root");
        Entity& car = caseWorld.CreateEntity("car", &root.transform());
        car.AddComponent<Rigidbody>();
        car.AddComponent<TouchRecorder>(heard);
        car.AddComponent<BoxCollider>();
        car.transform().SetPosition(farAway);
        caseWorld.Step(frameStep);

        c.set(root, car, false);
        car.transform().SetPosition(overlapping);
        caseWorld.Step(frameStep);
        // This read also covers the step made while the car was far away, so it proves that one
        // silent as well.
        EXPECT_THAT(Heard(), IsEmpty()) << "out of the world while out";
        // The coin is the one volume left.
        EXPECT_EQ(caseWorld.physics().liveVolumeCount(), 1);

        // The car was moved onto the coin while it was out, so its return has to use the present
        // position and not the one it left from.
        c.set(root, car, true);
        caseWorld.Step(frameStep);
        EXPECT_THAT(Heard(), UnorderedElementsAre("car trigger coin", "coin trigger car"));

        // Out and back within one frame still counts as a new touch: leaving drops the pair.
        c.set(root, car, false);
        c.set(root, car, true);
        caseWorld.Step(frameStep);
        EXPECT_THAT(Heard(), UnorderedElementsAre("car trigger coin", "coin trigger car"));
    }
}

// Being disabled stops neither the recorder's callback nor the volume, which is a component of its
// own and stays enabled.
TEST_F(TouchDispatchTest, DisabledComponentsStillHearTouches) {
    Make("zone", glm::vec3(0.0f), false).AddComponent<BoxCollider>().isTrigger = true;
    Entity& car = Make("car", overlapping, true);
    car.AddComponent<BoxCollider>();
    car.GetComponent<TouchRecorder>()->SetEnabled(false);
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("car trigger zone", "zone trigger car"));
}

// Whether a volume counts as static can change during its life, in both directions, and pairs must
// be judged by the present state.
TEST_F(TouchDispatchTest, BodiesThatComeAndGoRefileTheirVolumes) {
    Entity& post = Make("post", glm::vec3(0.0f), false);
    post.AddComponent<BoxCollider>();
    Entity& crate = Make("crate", overlapping, false);
    crate.AddComponent<BoxCollider>();
    // Several steps without movement let both volumes come to rest, so that the new body is the
    // only thing that changes before the next report.
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_THAT(Heard(), IsEmpty()) << "two static volumes";

    auto& body = crate.AddComponent<Rigidbody>();
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("crate collision post", "post collision crate"))
        << "resting volumes are judged again when a body arrives";

    // A pair that simply stayed in touch would be silent anyway. Driving the crate out and back
    // would make a new touch if its body still counted, so silence here means that it does not.
    body.SetEnabled(false);
    crate.transform().SetPosition(farAway);
    Step();
    crate.transform().SetPosition(overlapping);
    Step();
    EXPECT_THAT(Heard(), IsEmpty()) << "static again once the body is disabled";
    EXPECT_EQ(crate.GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

// The wagon's volume starts under trainA and ends under trainB. Filed under its old body it would
// report against wagonB, because two different bodies make a valid pair; under the shared body it
// must stay silent.
TEST_F(TouchDispatchTest, MovingAVolumeUnderAnotherBodyRefilesIt) {
    Entity& trainA = Make("trainA", glm::vec3(0.0f), true);
    Entity& trainB = Make("trainB", glm::vec3(0.0f), true);
    Entity& wagonB = Make("wagonB", glm::vec3(0.0f), false, &trainB.transform());
    wagonB.AddComponent<BoxCollider>();
    Entity& wagon = Make("wagon", farAway, false, &trainA.transform());
    auto& wagonVolume = wagon.AddComponent<BoxCollider>();
    Step();
    ASSERT_EQ(wagonVolume.attachedRigidbody(), trainA.GetComponent<Rigidbody>());

    wagon.transform().SetParent(&trainB.transform());
    // The world position is set after the change of parent, so it holds whatever the new parent
    // did to the old placement.
    wagon.transform().SetPosition(overlapping);
    Step();
    EXPECT_THAT(Heard(), IsEmpty()) << "same body as wagonB now";
    EXPECT_EQ(wagonVolume.attachedRigidbody(), trainB.GetComponent<Rigidbody>());
}

// The car meets two coins in one step and is gone after the first. Dispatch has to finish the pair
// it is in, telling the other side too, and then drop the second pair although it was found before
// the callbacks ran. The coins overlap each other as well, but have no body and so make no pair.
TEST_F(TouchDispatchTest, CallbacksMayDestroyOrDeactivateEitherSide) {
    Entity& car = Make("car", farAway, true);
    car.AddComponent<BoxCollider>();
    Entity& coinA = Make("coinA", glm::vec3(0.0f, 0.0f, 0.3f), false);
    coinA.AddComponent<SphereCollider>().isTrigger = true;
    Entity& coinB = Make("coinB", glm::vec3(0.0f, 0.0f, -0.3f), false);
    coinB.AddComponent<SphereCollider>().isTrigger = true;
    Ref<Entity> carRef(car);
    // The car leaves at its first touch; both coins are collected and destroyed.
    car.GetComponent<TouchRecorder>()->onTouch = [&](Collider&) {
        car.SetActive(false);
        world.Destroy(&car);
    };
    // The coin pointer is captured by value because the loop variable no longer exists when the
    // callback runs.
    for (Entity* coin : {&coinA, &coinB})
        coin->GetComponent<TouchRecorder>()->onTouch = [this, coin](Collider&) { world.Destroy(coin); };
    Step();

    car.transform().SetPosition(glm::vec3(0.0f));
    Step();
    std::vector<std::string> touches = Heard();
    // Either coin may come first, so the two counts are added: exactly one of them must be 1.
    EXPECT_EQ(std::count(touches.begin(), touches.end(), "car trigger coinA") +
                  std::count(touches.begin(), touches.end(), "car trigger coinB"),
              1)
        << "the car was out after its first touch";
    EXPECT_EQ(touches.size(), 2u) << "the pair that found the car gone is skipped whole";
    EXPECT_FALSE(carRef);
    EXPECT_EQ(world.physics().liveVolumeCount(), 1) << "the coin the car never met stays";
    Step();
    EXPECT_THAT(Heard(), IsEmpty());
}

// The blast's volume appears while touches are being handed out and must not join that same step.
// In the next step it reports as a collision, since it is solid, while the bomb's pair with the
// car is already known and silent.
TEST_F(TouchDispatchTest, VolumeAddedInACallbackReportsFromTheNextStep) {
    Entity& bomb = Make("bomb", glm::vec3(0.0f), false);
    bomb.AddComponent<SphereCollider>().isTrigger = true;
    Entity& blast = Make("blast", glm::vec3(0.0f), false);
    Entity& car = Make("car", overlapping, true);
    car.AddComponent<BoxCollider>();
    bomb.GetComponent<TouchRecorder>()->onTouch = [&](Collider&) {
        // The check keeps a later touch of the bomb from adding a second volume.
        if (!blast.GetComponent<Collider>()) blast.AddComponent<SphereCollider>().SetRadius(3.0f);
    };
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("bomb trigger car", "car trigger bomb"));
    Step();
    EXPECT_THAT(Heard(), UnorderedElementsAre("blast collision car", "car collision blast"));
}

} // namespace
} // namespace engine::testing
