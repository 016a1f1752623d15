/*
 * Checks a level-crossing barrier in two separate parts: a light that turns red when a train piece
 * enters a detection volume and green again after a delay, and an arm that swings on Open and
 * Close. The fixture holds game time at zero, so whatever moves or expires here does so on real
 * time. Light tests teleport a piece into the volume and compare the green deadline with the
 * clock; arm tests step a known number of frames and measure the angle still to go. Most tests
 * step once before acting, so that the barrier has had its first frame.
 */
#include "game/track/Szlaban.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/core/WorldFixture.h"
#include "tests/game/track/TrackWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvik {
namespace {

using engine::QuaternionMath::Angle;
using engine::QuaternionMath::Euler;

// A barrier at the origin with its arm and four glows, a small train whose pieces wait far off until
// a test moves them into the detection volume, and a car that can do the same.
class SzlabanTest : public testing::TrackWorld {
protected:
    // The base fixture has already finished its level load at normal speed, and time is stopped
    // only after the barrier is built. No frame has run with the barrier yet, which lets a test
    // still change the lamps it starts with.
    SzlabanTest() {
        world.BeginBuild();
        engine::Entity& root = world.CreateEntity("barrier");
        arm = &world.CreateEntity("joint", &root.transform()).transform();
        barrier = &root.AddComponent<Szlaban>();
        barrier->joint = arm;
        barrier->glowRed = &Glow("glowRed", &root);
        barrier->glowGreen = &Glow("glowGreen", &root);
        barrier->glowRedCenter = &Glow("glowRedCenter", &root);
        barrier->glowGreenCenter = &Glow("glowGreenCenter", &root);
        world.EndBuild();
        world.clock().SetTimeScale(0.0f); // the barrier runs on real time only
    }

    engine::SpriteRenderer& Glow(const std::string& name, engine::Entity* parent) {
        return world.CreateEntity(name, &parent->transform()).AddComponent<engine::SpriteRenderer>();
    }

    // A train root (no set-up: it stays where it is) with pieces parked far from the rails.
    Train& Freight(const std::string& name, float speed, int pieces) {
        engine::Entity& root = world.CreateEntity(name);
        root.AddComponent<engine::Rigidbody>();
        Train& train = root.AddComponent<Train>();
        train.speed = speed;
        for (int i = 0; i < pieces; ++i) {
            engine::Entity& piece =
                world.CreateEntity(name + " piece " + std::to_string(i), &root.transform());
            piece.transform().SetPosition(farAway);
            piece.AddComponent<engine::BoxCollider>();
        }
        return train;
    }

    // Has a body and a solid box like a train piece but no Train above it, which is the difference
    // the barrier has to notice.
    engine::Entity& Car() {
        engine::Entity& car = world.CreateEntity("car");
        car.transform().SetPosition(farAway);
        car.AddComponent<engine::Rigidbody>();
        car.AddComponent<engine::BoxCollider>();
        return car;
    }

    // Moves it into the detection volume and runs the frame in which the touch begins.
    void Enter(engine::Entity& entity) {
        // This is the centre of the detection volume. The entity is left there afterwards, so
        // whatever the light does next follows from the entry and not from the piece leaving.
        entity.transform().SetPosition(overRails);
        Step();
    }
    void Enter(Train& train, int piece) { Enter(train.transform().GetChild(piece)->entity()); }

    // The order is red, red centre, green, green centre, and the red and green constants below
    // must keep to it.
    std::vector<bool> Glows() const {
        return {barrier->glowRed->enabled(), barrier->glowRedCenter->enabled(), barrier->glowGreen->enabled(),
                barrier->glowGreenCenter->enabled()};
    }

    float ArmAngleTo(const engine::Quaternion& rotation) const {
        return Angle(arm->localRotation(), rotation);
    }

    // Steps until the light is green; the real time it turned.
    float StepUntilGreen() {
        // Gives up after 120 frames, two seconds, which is well beyond the longest delay of 0.75
        // s. It returns the time even if the light never turned, so callers still have to check
        // the result.
        for (int i = 0; i < 120 && !barrier->IsGreen(); ++i) Step();
        return Now();
    }

    // Far outside the volume, which reaches only 5 units to either side of the barrier in x.
    const engine::Vector3 farAway{100.0f, 0.0f, 0.0f};
    const engine::Vector3 overRails{0.0f, 3.0f, -5.0f};
    const std::vector<bool> red{true, true, false, false};
    const std::vector<bool> green{false, false, true, true};
    static constexpr float frame = static_cast<float>(frameTime);

    engine::Transform* arm = nullptr;
    Szlaban* barrier = nullptr;
};

class SzlabanFirstFrameTest : public SzlabanTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SzlabanFirstFrameTest, LightIsGreenFromTheFirstFrameWhateverTheTemplateShowed) {
    const bool templateGreen = GetParam();
    // The lamps are set before the first Step, once all red and once all green, so the barrier
    // cannot pass by leaving them as it found them.
    barrier->glowRed->SetEnabled(!templateGreen);
    barrier->glowRedCenter->SetEnabled(!templateGreen);
    barrier->glowGreen->SetEnabled(templateGreen);
    barrier->glowGreenCenter->SetEnabled(templateGreen);
    Step();
    EXPECT_TRUE(barrier->IsGreen());
    EXPECT_EQ(Glows(), green);
}

INSTANTIATE_TEST_SUITE_P(TemplateLight, SzlabanFirstFrameTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // googletest allows only letters, digits and underscores in these
                             // names.
                             return std::string(info.param ? "templateGreen" : "templateRed");
                         });

TEST_F(SzlabanTest, DetectionVolumeIsATriggerBoxOverTheRails) {
    Step();
    // The fixture adds no collider to the barrier, so this one comes from the barrier itself.
    const engine::BoxCollider* volume = barrier->detectionVolume();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(&volume->entity(), &barrier->entity());
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_EQ(volume->center(), engine::Vector3(0.0f, 3.0f, -5.0f));
    EXPECT_EQ(volume->size(), engine::Vector3(10.0f, 5.0f, 10.0f));
}

TEST_F(SzlabanTest, TrainEntryTurnsTheLightRedForTheDelayInRealTime) {
    Train& train = Freight("freight", 50.0f, 1);
    Step();
    Enter(train, 0);
    const float entered = Now();
    EXPECT_EQ(Glows(), red);
    // The first entry waits the default 0.25 s whatever the train's speed; the speed only sets the
    // delay for the entry after it.
    EXPECT_FLOAT_EQ(barrier->timeOfEnableGreen, entered + 0.25f);
    const float turned = StepUntilGreen();
    // The light can change only on a frame, so it may be up to one frame late but not early, apart
    // from float rounding.
    EXPECT_GE(turned - entered, 0.25f - 1e-4f);
    EXPECT_LE(turned - entered, 0.25f + frame);
    EXPECT_EQ(Glows(), green);
}

struct DelayCase {
    const char* name;
    float speed;
    float delay;
};

class SzlabanDelayTest : public SzlabanTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(SzlabanDelayTest, NextDelayShrinksWithTheTrainsAbsoluteSpeed) {
    Train& train = Freight("freight", GetParam().speed, 1);
    Step();
    Enter(train, 0);
    // The entry does two things in this order: it sets the deadline from the old delay, then
    // replaces the delay with one for this train's speed. Swapping them would break the check
    // below.
    EXPECT_FLOAT_EQ(barrier->backToGreenDelay, GetParam().delay);
    EXPECT_FLOAT_EQ(barrier->timeOfEnableGreen, Now() + 0.25f) << "the first entry uses the default";
}

// The rows fit 0.75 - 0.005 * |speed| with a floor of 0.1: 35 gives 0.75 - 0.175 = 0.575, -100
// gives 0.25, 130 lands exactly on 0.1, and 400 would give -1.25 and is held at 0.1.
INSTANTIATE_TEST_SUITE_P(Speeds, SzlabanDelayTest,
                         ::testing::Values(DelayCase{"slow", 35.0f, 0.575f}, DelayCase{"fast", 120.0f, 0.15f},
                                           DelayCase{"backwardsCountsItsSize", -100.0f, 0.25f},
                                           DelayCase{"atTheFloor", 130.0f, 0.1f},
                                           DelayCase{"beyondTheFloor", 400.0f, 0.1f},
                                           DelayCase{"standing", 0.0f, 0.75f}),
                         engine::testing::CaseName());

TEST_F(SzlabanTest, EachEntryUsesTheDelayLeftByThePreviousOne) {
    Train& slow = Freight("slow", 35.0f, 2);
    Train& fast = Freight("fast", -120.0f, 2);
    Step();
    struct Entry {
        const char* name;
        Train* train;
        int piece;
        float greenAfter; // seconds after this entry
        float delayLeft;
    };
    // Each greenAfter equals the delayLeft of the row above, and the first is the default. The
    // fast train's head therefore still waits 0.575 s, and only its second piece gets 0.15 s.
    const Entry entries[] = {
        {"slow train's head", &slow, 0, 0.25f, 0.575f},
        {"slow train's second piece", &slow, 1, 0.575f, 0.575f},
        {"fast train's head, the slow train's delay", &fast, 0, 0.575f, 0.15f},
        {"fast train's second piece", &fast, 1, 0.15f, 0.15f},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        Enter(*e.train, e.piece);
        EXPECT_FALSE(barrier->IsGreen());
        EXPECT_FLOAT_EQ(barrier->timeOfEnableGreen, Now() + e.greenAfter);
        EXPECT_FLOAT_EQ(barrier->backToGreenDelay, e.delayLeft);
        // Together with the frame in Enter this puts entries four frames, about 0.07 s, apart.
        // That is shorter than every delay in the table, so the light is still red at the next
        // entry. The last entry also brings the deadline forward, so a new entry replaces it and
        // does not merely extend it.
        Step(3);
    }
    // Goes back over the three frames stepped after the last entry, to the moment that entry
    // happened.
    const float last = Now() - 3 * frame;
    EXPECT_NEAR(StepUntilGreen() - last, 0.15f, frame);
}

TEST_F(SzlabanTest, CarInTheVolumeChangesNothing) {
    engine::Entity& car = Car();
    Step();
    // Makes the barrier log each entry. Without that proof the test would also pass if the car had
    // never touched the volume.
    barrier->debug = true;
    engine::LogCapture capture;
    Enter(car);
    EXPECT_TRUE(capture.ContainsError("Szlaban ::: OnTriggerEnter car")) << "the entry was heard";
    EXPECT_EQ(Glows(), green);
    EXPECT_EQ(barrier->timeOfEnableGreen, 0.0f);
    EXPECT_EQ(barrier->backToGreenDelay, 0.25f);
}

TEST_F(SzlabanTest, ShuttingSwingsAtASteadyRateAndTakesHalfASecondFromOpen) {
    Step();
    arm->SetLocalRotation(barrier->openRot);
    barrier->Close();
    struct Sample {
        const char* name;
        int frames;
        float left; // degrees still to go
    };
    // 90 degrees in half a second is 3 degrees per frame: 15 frames leave 45, 29 leave 3 and 30
    // leave none.
    const Sample samples[] = {
        {"a quarter second", 15, 45.0f}, {"a frame short", 29, 3.0f}, {"half a second", 30, 0.0f}};
    int stepped = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        // Frames are counted from Close, so only the difference to the previous sample is stepped:
        // 15, then 14, then 1.
        Step(s.frames - stepped);
        stepped = s.frames;
        EXPECT_NEAR(ArmAngleTo(barrier->closedRot), s.left, 0.1f);
    }
}

TEST_F(SzlabanTest, OpeningEasesOutOnRealTime) {
    Step();
    barrier->Open();
    float left = ArmAngleTo(barrier->openRot);
    // Larger than any possible step, so the first frame passes and only sets the mark for the
    // next.
    float lastStep = 1000.0f;
    for (int i = 0; i < 10; ++i) {
        Step();
        const float now = ArmAngleTo(barrier->openRot);
        EXPECT_LT(left - now, lastStep) << "each frame moves less than the one before";
        lastStep = left - now;
        left = now;
    }
    // The arm starts 90 degrees from open, so 90 - left is the way covered in the ten frames.
    EXPECT_GT(90.0f - left, 80.0f) << "most of the way within a sixth of a second";
    Step(50);
    EXPECT_LE(ArmAngleTo(barrier->openRot), 0.1f);
    EXPECT_TRUE(barrier->isOpen);
}

struct CommandCase {
    const char* name;
    bool armOpen;
    float leftAfterOneFrame; // degrees from shut
    float leftAfterQuarterSecond;
};

class SzlabanCommandTest : public SzlabanTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SzlabanCommandTest, OpenAndShutInOneFrameEndsShut) {
    const CommandCase& c = GetParam();
    Step();
    if (c.armOpen) arm->SetLocalRotation(barrier->openRot);
    barrier->Open();
    // Both commands arrive before a frame runs, so the later one must win with no trace of the
    // opening. An arm that starts shut may not twitch, and one that starts open is 3 degrees on
    // its way after one frame.
    barrier->Close();
    Step();
    EXPECT_FALSE(barrier->isOpen);
    EXPECT_NEAR(ArmAngleTo(barrier->closedRot), c.leftAfterOneFrame, 0.1f);
    // With the frame above this makes 15, a quarter second; the 30 frames after it exceed the half
    // second a full swing takes.
    Step(14);
    EXPECT_NEAR(ArmAngleTo(barrier->closedRot), c.leftAfterQuarterSecond, 0.1f);
    Step(30);
    EXPECT_LE(ArmAngleTo(barrier->closedRot), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(ArmStart, SzlabanCommandTest,
                         ::testing::Values(CommandCase{"fromShutItNeverLeaves", false, 0.0f, 0.0f},
                                           CommandCase{"fromOpenItSwingsShut", true, 87.0f, 45.0f}),
                         engine::testing::CaseName());

TEST_F(SzlabanTest, ShuttingTakesOverMidwayThroughOpening) {
    Step();
    barrier->Open();
    Step(3);
    const float reached = ArmAngleTo(barrier->closedRot);
    // The five frames of closing below cover 5 * 3 = 15 degrees. If the arm had not opened further
    // than that, it would stop at shut and the subtraction would no longer hold.
    ASSERT_GT(reached, 30.0f);
    barrier->Close();
    Step(5);
    EXPECT_NEAR(ArmAngleTo(barrier->closedRot), reached - 15.0f, 0.1f);
}

} // namespace
} // namespace Tarvik
