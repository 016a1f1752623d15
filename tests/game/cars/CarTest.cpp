#include "tests/game/cars/CarTestWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/math/Mathf.h"
#include "game/core/LevelManager.h"
#include "game/presentation/FallingBallSfxManager.h"

#include <functional>
#include <set>
#include <vector>

namespace Tarvik::testing {
namespace {

namespace Q = engine::QuaternionMath;
namespace V = engine::VectorMath;
using engine::Quaternion;
using engine::Vector3;
using State = Car::State;

// Angles recovered from float quaternions carry rounding, so rotations are compared within this
// margin instead of for equality.
constexpr float angleTolerance = 1e-2f; // degrees

// A heading slightly to the left comes back as 350 rather than -10. A signed turn therefore has to
// go through `DeltaAngle`, as the drift test does.
float Yaw(const Quaternion& q) { return Q::EulerAngles(q).y; }

// Launch and the drive to the place ---------------------------------------------------------

class CarDriveTest : public CarTestWorld {};

// The rows separate an aim set before the launch, which must have no effect, from one set after
// it, which must turn the car. The place of the aiming rows lies about 72 degrees to the right, so
// 40 frames at 1 degree a frame end before the car faces it and the turn rate stays constant
// throughout.
TEST_F(CarDriveTest, DrivesStraightUntilTenUnitsOutUnlessToldToAim) {
    struct Case {
        const char* name;
        Vector3 place;
        float speed;
        bool aimBeforeGo; // an aim left over from an earlier drive
        bool aimAfterGo;
        float timeScale;
        float turnPerFrame; // degrees
        // Enough for the straight rows to reach the slide: at 50 units a second the car is 10
        // units from a place 60 ahead after about 60 frames. At speed 5, 40 frames cover little
        // more than 3 units, so the aiming rows stay in the forward state.
        int frames;
    };
    const Case cases[] = {
        {"place straight ahead", {0.0f, 0.0f, 60.0f}, 50.0f, false, false, 1.0f, 0.0f, 120},
        {"place off to the side", {8.0f, 0.0f, 60.0f}, 50.0f, false, false, 1.0f, 0.0f, 120},
        {"an old aim is cleared by the launch", {60.0f, 0.0f, 20.0f}, 5.0f, true, false, 1.0f, 0.0f, 40},
        {"aiming turns 60 degrees a second", {60.0f, 0.0f, 20.0f}, 5.0f, false, true, 1.0f, 1.0f, 40},
        {"aiming follows game time", {60.0f, 0.0f, 20.0f}, 5.0f, false, true, 0.5f, 0.5f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car& car = MakeCar(c.name);
        engine::Transform& spawn = MakePoint("Spawn", {0.0f, 0.0f, 0.0f});
        engine::Transform& place = MakePoint("Place", c.place, 90.0f);
        if (c.aimBeforeGo) car.AimPlace();
        Launch(car, spawn, place, c.speed);
        if (c.aimAfterGo) car.AimPlace();
        // Set after the launch and put back at the end of the row, because the clock belongs to
        // the world that the rows share. At half speed a frame lasts 1/120 s of game time, so 60
        // degrees a second become 0.5 degrees.
        world.clock().SetTimeScale(c.timeScale);
        for (int frame = 0; frame < c.frames && car.state == State::forward; ++frame) {
            const Quaternion before = car.transform().rotation();
            Step();
            const float distance = V::Distance(car.transform().position(), place.position());
            // The distance is measured after the move, so the slide has to begin in the very frame
            // that brings the car under 10 units, not one frame later.
            if (distance < 10.0f) {
                EXPECT_EQ(car.state, State::lerpPositionAndRotationToParkingPlace) << "frame " << frame;
                break;
            }
            ASSERT_EQ(car.state, State::forward) << "slid in " << distance << " units out";
            EXPECT_NEAR(Q::Angle(before, car.transform().rotation()), c.turnPerFrame, angleTolerance)
                << "frame " << frame;
            // `Angle` has no sign, so the check per frame would also accept a turn to the left.
            // The yaw after the thirtieth frame settles the direction: 30 degrees at full speed,
            // 15 at half, 0 without an aim.
            if (frame == 29) {
                EXPECT_NEAR(Yaw(car.transform().rotation()), 30.0f * c.turnPerFrame, 0.05f);
            }
        }
        world.clock().SetTimeScale(1.0f);
    }
}

TEST_F(CarDriveTest, ParksOnTheFirstFrameWithinThreeHundredthsAndRaisesOnCarParkOnce) {
    Car& car = MakeCar();
    engine::Transform& spawn = MakePoint("Spawn", {0.0f, 0.0f, 0.0f});
    engine::Transform& place = MakePoint("Place", {0.0f, 0.0f, 30.0f}, 90.0f);
    std::vector<Car*> parked;
    car.OnCarPark.Join([&](Car& which) { parked.push_back(&which); });
    Launch(car, spawn, place, 50.0f);

    // The drive covers 20 units at 50 a second, about 24 frames. The slide then leaves nine tenths
    // of the gap each frame, which takes 10 units below 0.03 in about 56 frames. The cap of 600
    // ends the loop if the car never parks.
    for (int frame = 0; frame < 600 && car.enabled(); ++frame) {
        // Taken before the step, so that the frame which switches from driving to sliding is not
        // held to the slide's formula.
        const bool sliding = car.state == State::lerpPositionAndRotationToParkingPlace;
        const Vector3 from = car.transform().position();
        Step();
        if (!sliding) continue;
        // The slide moves a tenth of the remaining way a frame; it parks as soon as that lands
        // closer than 0.03, and not a frame earlier.
        const Vector3 blended = V::Lerp(from, place.position(), dt * 6.0f);
        const bool shouldPark = V::Distance(blended, place.position()) < 0.03f;
        // The car switches itself off when it parks, so `enabled` marks the parking frame here.
        // The event list has to stay empty up to that frame.
        ASSERT_EQ(!car.enabled(), shouldPark) << "frame " << frame;
        if (!shouldPark) {
            EXPECT_TRUE(parked.empty());
        }
    }
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(parked[0], &car);
    // Exact on purpose. A blend that covers a tenth of the gap never closes it, so the last
    // stretch below 0.03 has to end on the place's own position.
    EXPECT_EQ(car.transform().position(), place.position());
    EXPECT_LT(Q::Angle(car.transform().rotation(), place.rotation()), angleTolerance);
    EXPECT_LT(Q::Angle(car.carParent->localRotation(), car.ident), angleTolerance) << "no drift left";
    EXPECT_LT(Q::Angle(car.body->localRotation(), car.bodyIdent), angleTolerance) << "no lean left";
    EXPECT_TRUE(car.waitForExit);
    EXPECT_FALSE(car.showSkidmarks);
    EXPECT_FALSE(car.enabledStopLight);

    // Another second of frames must neither raise the event again nor move the parked car.
    Step(60);
    EXPECT_EQ(parked.size(), 1u);
    EXPECT_EQ(car.transform().position(), place.position());
}

TEST_F(CarDriveTest, DriftsAndLeansTowardsTheSideThePlaceFaces) {
    struct Case {
        const char* name;
        float placeYaw;
        bool right;
    };
    const Case cases[] = {
        {"place facing the car's right", 90.0f, true},
        {"place facing the car's left", -90.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car& car = MakeCar(c.name);
        engine::Transform& spawn = MakePoint("Spawn", {0.0f, 0.0f, 0.0f});
        engine::Transform& place = MakePoint("Place", {0.0f, 0.0f, 30.0f}, c.placeYaw);
        Launch(car, spawn, place, 50.0f);
        StepWhileForward(car);
        EXPECT_EQ(car.bDriftR, c.right);
        EXPECT_TRUE(car.enabledStopLight);
        // With a tenth of the gap closed per frame, three frames from just under 10 units leave
        // about 7, so the car is still well inside the slide when drift and lean are read.
        Step(3); // still more than 4 units out
        ASSERT_GT(V::Distance(car.transform().position(), place.position()), 4.0f);
        // A drift of 20 degrees to the left reads as a yaw of 340. `DeltaAngle` makes that -20, so
        // one pair of bounds serves both sides.
        const float drift = engine::Mathf::DeltaAngle(0.0f, Yaw(car.carParent->localRotation()));
        EXPECT_GT(c.right ? drift : -drift, 5.0f);
        EXPECT_LE(std::abs(drift), 30.0f + angleTolerance);
        // The lean is still under way here, so it is judged by which of the two full leans it is
        // nearer to, not by equality with one of them.
        const Quaternion lean = car.body->localRotation();
        EXPECT_LT(Q::Angle(lean, c.right ? car.bodyR : car.bodyL),
                  Q::Angle(lean, c.right ? car.bodyL : car.bodyR));
    }
}

// The indexes below rely on this being the one car in a fresh world. Marks are appended in wheel
// order, so the first frame fills indexes 0 to wheels - 1 and each wheel's mark index equals its
// own number.
TEST_F(CarDriveTest, ADriftingCarLeavesOneStripPerWheelThatFadesIn) {
    Car& car = MakeCar();
    engine::Transform& spawn = MakePoint("Spawn", {0.0f, 0.0f, 0.0f});
    engine::Transform& place = MakePoint("Place", {0.0f, 0.0f, 30.0f}, 90.0f);
    Launch(car, spawn, place, 50.0f);
    StepWhileForward(car);
    // The frame that starts the slide already leaves the first points.
    const int wheels = static_cast<int>(car.enabledBody->wheelsTrans.size());
    ASSERT_EQ(marks->numMarks, wheels);
    for (int wheel = 0; wheel < wheels; ++wheel) {
        SCOPED_TRACE(wheel);
        EXPECT_EQ(car.skidmarksID[wheel], wheel);
        EXPECT_EQ(marks->skidmarks[wheel].lastIndex, -1) << "each wheel starts a strip of its own";
        EXPECT_FLOAT_EQ(marks->skidmarks[wheel].intensity, 0.1f);
    }
    Step();
    ASSERT_EQ(marks->numMarks, 2 * wheels);
    for (int wheel = 0; wheel < wheels; ++wheel) {
        SCOPED_TRACE(wheel);
        // The second frame's marks follow the first frame's in the same wheel order, and each
        // links back to the earlier mark of its wheel. With four wheels, mark 5 would be the
        // second of wheel 1 and point to mark 1.
        const MarkSection& second = marks->skidmarks[wheels + wheel];
        EXPECT_EQ(second.lastIndex, wheel);
        // The intensity grows by 6 a second, so one frame adds 0.1 and the second mark has 0.2.
        EXPECT_NEAR(second.intensity, 0.1f + 6.0f * dt, 1e-5f);
    }
    StepUntilStopped(car);
    const int total = marks->numMarks;
    Step(10);
    EXPECT_EQ(marks->numMarks, total) << "a parked car leaves no marks";
}

TEST_F(CarDriveTest, TheSlidePlaysTheDriftSoundQuietlyAtNormalPitch) {
    auto& audio =
        world.services().Own<engine::AudioBackend>(std::make_unique<engine::RecordingAudioBackend>());
    auto& sfx = world.CreateEntity("Sfx").AddComponent<FallingBallSfxManager>();
    // One clip is added per type in the order of the enum, so a clip's position equals its type's
    // value. Naming the rest "other" lets the count below show that the drift slot was the one
    // played.
    for (int i = 0; i < FallingBallSfxManager::clipTypeCount; ++i)
        sfx.clips.push_back(engine::AudioClip::Create(
            i == static_cast<int>(FallingBallSfxManager::ClipType::carDrift) ? "carDrift" : "other", 1.0f));
    Step();
    Car& car = MakeCar();
    engine::Transform& spawn = MakePoint("Spawn", {0.0f, 0.0f, 0.0f});
    engine::Transform& place = MakePoint("Place", {0.0f, 0.0f, 30.0f}, 90.0f);
    Launch(car, spawn, place, 50.0f);
    StepUntilStopped(car);
    // The slide lasts dozens of frames, so a count of one shows that the sound belongs to the
    // start of the slide and is not played again while it goes on.
    ASSERT_EQ(audio.CountOf("carDrift"), 1);
    const auto drift = audio.Last();
    ASSERT_TRUE(drift);
    EXPECT_GE(drift->volume, 0.3f);
    EXPECT_LE(drift->volume, 0.4f);
    EXPECT_FLOAT_EQ(drift->pitch, 1.0f);
}

// Trains --------------------------------------------------------------------------------------

// The stand-in world has none of the managers a train and a crash report to: their lookups log.
class CarContactTest : public CarTestWorld {
protected:
    // A derived destructor runs before that of its base, so the whole test body has already logged
    // by now, and `capture` can still take the accepted messages.
    ~CarContactTest() override {
        for (const char* absent :
             {"LevelManager", "ExplosionManager", "ContinueGameController", "BoardManager", "NearMissAnimManager"})
            capture.AcceptError(std::string("[Kelvo] ") + absent + " not found!");
    }
};

TEST_F(CarContactTest, OnlyADrivingCarThatTouchesAnEnabledTrainCrashes) {
    enum class Phase { driving, parked, queued, leaving };
    // A test train has two volumes that can be moved on their own: `piece`, which counts as a hit,
    // and `zoneOnly`, which a car may enter without crashing.
    enum class Volume { piece, nearMissZone };
    struct Case {
        const char* name;
        Phase phase;
        bool trainEnabled;
        Volume volume;
        bool crashes;
    };
    const Case cases[] = {
        {"driving into an enabled train", Phase::driving, true, Volume::piece, true},
        {"driving into an exploded train", Phase::driving, false, Volume::piece, false},
        {"driving through a near-miss zone only", Phase::driving, true, Volume::nearMissZone, false},
        {"parked car run into by a train", Phase::parked, true, Volume::piece, false},
        {"queued car run into by a train", Phase::queued, true, Volume::piece, false},
        {"car leaving for the exit", Phase::leaving, true, Volume::piece, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row crashes, and its flag and count would otherwise carry over into the rows
        // after it, which expect neither.
        game->gameOver = false;
        cannon->crashedCars = 0;

        Car& car = MakeCar(c.name);
        // The loop variable is a reference into the array, so the subtraction gives the row's
        // index: row 3 is staged at x = 600. The 200 units between rows keep a car away from what
        // earlier rows left behind.
        const Vector3 at{200.0f * static_cast<float>(&c - cases), 0.0f, 0.0f};
        engine::Transform& spawn = MakePoint("Spawn", at);
        engine::Transform& farPlace = MakePoint("Far", at + Vector3{0.0f, 0.0f, 100.0f});
        engine::Transform& nearPlace = MakePoint("Near", at + Vector3{0.0f, 0.0f, 0.5f});
        switch (c.phase) {
        // With speed 0 the car stays where it was launched while still counting as driving, and
        // its place 100 units away is too far for the slide to begin.
        case Phase::driving: Launch(car, spawn, farPlace, 0.0f); break;
        // Here the place is only 0.5 units away, within sliding distance from the start, so the
        // car parks without any speed of its own. Closing a tenth of the gap a frame takes 0.5
        // below 0.03 in 27 frames.
        case Phase::parked:
            Launch(car, spawn, nearPlace, 0.0f);
            StepUntilStopped(car);
            break;
        case Phase::queued:
            Launch(car, spawn, farPlace, 0.0f);
            // Forced onto the spot where it already stands, so the car changes state without
            // gliding away from the place where the train will be put.
            car.SetInQueue(at, spawn.rotation(), 0, true, false);
            break;
        case Phase::leaving:
            Launch(car, spawn, farPlace, 0.0f);
            car.GoToExit(farPlace, nullptr);
            break;
        }
        Step();
        const State stateBefore = car.state;
        TestTrain train = MakeTrain(c.trainEnabled);
        engine::Transform& volume = c.volume == Volume::piece ? *train.piece : *train.zoneOnly;
        // The volume goes to where the car is now, not to `at`, since a leaving car may have moved
        // during the step above.
        volume.SetPosition(car.transform().position());
        Step(3);

        EXPECT_EQ(game->gameOver, c.crashes);
        EXPECT_EQ(cannon->crashedCars, c.crashes ? 1 : 0);
        EXPECT_EQ(car.entity().activeSelf(), !c.crashes);
        EXPECT_EQ(car.carCollider->enabled(), !c.crashes);
        if (c.crashes) {
            EXPECT_FALSE(car.enabled());
            EXPECT_FALSE(car.used);
        } else {
            // A contact that does not crash must leave no trace, so the car has to go on in the
            // state it was in before the train came.
            EXPECT_EQ(car.state, stateBefore);
        }
        // Lifted 500 units up so that this row's train cannot meet a later row's car.
        volume.SetPosition({0.0f, 500.0f, 0.0f});
    }
}

// Exit, queue and hand-over -------------------------------------------------------------------

class CarExitTest : public CarTestWorld {};

TEST_F(CarExitTest, CreepsWhileTurningToTheExitThenSpeedsUpToTheLaunchSpeed) {
    struct Case {
        const char* name;
        float carsSpeed;
    };
    const Case cases[] = {
        {"default launch speed", 50.0f},
        {"faster launcher", 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cannon->carsSpeed = c.carsSpeed;
        Car& car = MakeCar(c.name);
        engine::Transform& spawn = MakePoint("Spawn", {0.0f, 0.0f, 0.0f});
        engine::Transform& place = MakePoint("Place", {0.0f, 0.0f, 0.5f});
        Launch(car, spawn, place, 50.0f);
        StepUntilStopped(car);
        // Nearly straight behind the car, so the turn is close to a half circle, and the 5 units
        // of offset settle the side it turns to. The distance outlasts the loop: the faster car
        // covers roughly 1600 units in the 1200 frames.
        engine::Transform& exit = MakePoint("Exit", {-5.0f, 0.0f, -2000.0f});
        car.GoToExit(exit, nullptr);
        EXPECT_FLOAT_EQ(car.speed, 0.02f * c.carsSpeed);
        EXPECT_EQ(car.state, State::lerpRotationToExit);
        EXPECT_FLOAT_EQ(car.exitRotationSpeed, 120.0f);

        bool faced = false;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            // Speed and state are taken before the step because the frame that completes the turn
            // still accelerates by the turning rule, although the car leaves that frame in the
            // next state.
            const State state = car.state;
            const float speed = car.speed;
            const Quaternion rotation = car.transform().rotation();
            Step();
            if (state == State::lerpRotationToExit) {
                // While turning, the speed gains a fifth of the full rate, about 0.053 a frame,
                // until it reaches a tenth of the launch speed. The gain is added whole whenever
                // the speed is below the limit, so the speed may pass it by less than one step and
                // then stays there.
                const float expected = speed < 0.1f * c.carsSpeed ? speed + dt * 16.0f * 0.2f : speed;
                ASSERT_NEAR(car.speed, expected, 1e-4f) << "turning, frame " << frame;
                // An upper bound and not an equality: 120 degrees a second make 2 a frame, but the
                // frame that ends the turn covers just what is left.
                EXPECT_LE(Q::Angle(rotation, car.transform().rotation()), 120.0f * dt + angleTolerance);
            } else {
                const float expected = speed < c.carsSpeed ? speed + dt * 16.0f : speed;
                ASSERT_NEAR(car.speed, expected, 1e-4f) << "straight on, frame " << frame;
                EXPECT_LT(Q::Angle(rotation, car.transform().rotation()), 1e-3f) << "no more turning";
            }
            if (!faced && car.state == State::exitForwardToExitPoint) {
                faced = true;
                const Vector3 toExit = V::Normalized(exit.position() - car.transform().position());
                EXPECT_GT(glm::dot(car.transform().forward(), toExit), 0.99999f) << "snapped onto the exit";
                // The turn takes about 90 frames. From 1 to 5 the creeping car needs 75, so it
                // gets there in time. The faster launcher would need 150 to go from 2 to 10 and is
                // still short of that when the turn ends.
                if (c.carsSpeed == 50.0f) {
                    EXPECT_GE(car.speed, 5.0f) << "the long turn reaches the creep speed";
                }
            }
        }
        EXPECT_TRUE(faced);
        EXPECT_GE(car.speed, c.carsSpeed);
        // The last gain of 16/60, about 0.27, is added whole as well, so the final speed may lie
        // that far above the launch speed but no further.
        EXPECT_LE(car.speed, c.carsSpeed + 16.0f * dt);
    }
}

TEST_F(CarExitTest, SetInQueuePlacesAStoppedOrForcedCarAtOnceAndLetsAMovingOneGlide) {
    struct Case {
        const char* name;
        bool running;
        bool force;
        bool placedAtOnce;
    };
    const Case cases[] = {
        {"forced while driving", true, true, true},
        {"stopped car", false, false, true},
        {"driving car glides", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car& car = MakeCar(c.name);
        engine::Transform& spawn = MakePoint("Spawn", {0.0f, 0.0f, 0.0f});
        engine::Transform& place = MakePoint("Place", {0.0f, 0.0f, 100.0f});
        Launch(car, spawn, place, 0.0f);
        // This also deactivates the entity, so the row shows that joining the queue switches both
        // the component and the entity back on.
        if (!c.running) car.Disable(true);
        const Vector3 slot{40.0f, 0.0f, -60.0f};
        const Quaternion slotRotation = Q::Euler(0.0f, 135.0f, 0.0f);
        car.SetInQueue(slot, slotRotation, 2, c.force, false);
        EXPECT_EQ(car.state, State::lerpToQueuePos);
        EXPECT_TRUE(car.enabled());
        EXPECT_TRUE(car.entity().activeSelf());
        EXPECT_TRUE(car.enabledStopLight);
        // No step has run since the call, so equality with the slot tells a car placed by the call
        // itself from one that has yet to glide there.
        EXPECT_EQ(car.transform().position() == slot, c.placedAtOnce);
        if (c.placedAtOnce) {
            EXPECT_LT(Q::Angle(car.transform().rotation(), slotRotation), angleTolerance);
        }
    }
}

TEST_F(CarExitTest, QueueGlideFactorFollowsTheIndexAndDoublesForAShift) {
    struct Case {
        const char* name;
        int index;
        bool faster;
        float factor;
    };
    // The rows fit 8 plus the index up to slot 3 and a flat 50 from slot 4 on, and a shift doubles
    // either: slot 3 gives 11, or 22 when shifted.
    const Case cases[] = {
        {"front slot", 0, false, 8.0f},          {"fourth slot", 3, false, 11.0f},
        {"fourth slot shifted", 3, true, 22.0f}, {"fifth slot", 4, false, 50.0f},
        {"eighth slot", 7, false, 50.0f},        {"eighth slot shifted", 7, true, 100.0f},
    };
    world.clock().SetTimeScale(0.0f); // the glide runs on real time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car& car = MakeCar(c.name);
        engine::Transform& spawn = MakePoint("Spawn", {0.0f, 0.0f, 0.0f});
        engine::Transform& place = MakePoint("Place", {0.0f, 0.0f, 100.0f});
        Launch(car, spawn, place, 0.0f);
        // Far enough away that the glide keeps its constant speed for the measured frame. The
        // largest factor, 100, moves the car 6 * 100 / 60 = 10 units, and the smallest, 8, moves
        // it 0.8.
        const Vector3 slot{0.0f, 0.0f, -500.0f};
        car.SetInQueue(slot, spawn.rotation(), c.index, false, c.faster);
        EXPECT_FLOAT_EQ(car.lerpToQueueSpeedFactorMultiplier, c.factor);
        Step();
        EXPECT_NEAR(V::Distance(car.transform().position(), Vector3{0.0f}), 6.0f * c.factor * dt, 1e-3f);
    }
}

TEST_F(CarExitTest, QueueGlideRunsFastFarOutThenEasesInAndRests) {
    struct Case {
        const char* name;
        float distance;
        float movedInOneFrame;
    };
    // Slot 0 has the factor 8, so far out a frame covers 0.8 units. Close in, the factor no longer
    // counts: 5 units shrink by 6/60 of the gap, which is 0.5. A car already within 0.1 is left
    // where it is and not drawn onto the slot exactly.
    const Case cases[] = {
        {"far out: constant speed", 50.0f, 6.0f * 8.0f * dt},
        {"within ten: a tenth of the way a frame", 5.0f, 0.5f},
        {"within a tenth: resting", 0.08f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car& car = MakeCar(c.name);
        engine::Transform& spawn = MakePoint("Spawn", {0.0f, 0.0f, 0.0f});
        engine::Transform& place = MakePoint("Place", {0.0f, 0.0f, 100.0f});
        Launch(car, spawn, place, 0.0f);
        car.SetInQueue({0.0f, 0.0f, -c.distance}, spawn.rotation(), 0, false, false);
        Step();
        EXPECT_NEAR(V::Distance(car.transform().position(), Vector3{0.0f}), c.movedInOneFrame, 1e-4f);
    }
}

class CarHandOverTest : public CarTestWorld {
protected:
    // A loaded layout of three platforms, each with its spawn point, and an empty queue.
    CarHandOverTest() {
        engine::Entity& layoutEntity = world.CreateEntity("Layout");
        layoutEntity.SetActive(false); // holds the platforms; no level is built
        auto& layout = layoutEntity.AddComponent<ScenePrefabsManager>();
        // Emptied first so that a platform's index equals its chunk number, which the hand-over
        // check relies on when it reads platform 2.
        layout.levelPlatforms.clear();
        for (int chunk = 0; chunk < 3; ++chunk) {
            engine::Entity& platformEntity = world.CreateEntity("Platform", &layoutEntity.transform());
            Platform& platform = platformEntity.AddComponent<Platform>();
            engine::Entity& spawn = world.CreateEntity("Spawn", &platformEntity.transform());
            // Spawn points differ in place and heading, so a car queued on the wrong platform
            // shows: platform 2 has its spawn at (200, 0, 300), turned by 180 degrees.
            spawn.transform().SetPositionAndRotation({100.0f * static_cast<float>(chunk), 0.0f, 300.0f},
                                                     Q::Euler(0.0f, 90.0f * static_cast<float>(chunk), 0.0f));
            platform.carSpawnPoint = &spawn.transform();
            layout.levelPlatforms.emplace_back(platform);
        }
        cannon->currentScenePrefabsManager = &layout;
        cannon->carsQueue.assign(static_cast<size_t>(cannon->carsQueueCount), nullptr);
        LevelManager::currentLevelChunkID = 2; // the cars are handed over to the platform being played
    }
    // The chunk number is static and outlives the fixture, so without this reset the value 2 would
    // reach tests that run later in the same process.
    ~CarHandOverTest() override { LevelManager::currentLevelChunkID = 0; }

    // A car driving straight on towards an organiser 3 units ahead.
    Car& LeavingCar(engine::Transform& organizer) {
        Car& car = MakeCar();
        engine::Transform& spawn = MakePoint("Spawn", organizer.position() - Vector3{0.0f, 0.0f, 3.0f});
        Launch(car, spawn, organizer, 0.0f);
        // No step may come between `Launch` and this call. The organiser is 3 units away, inside
        // the distance at which a driving car begins to slide into its place.
        car.GoToExit(organizer, nullptr);
        // Set by hand to skip the turn that `GoToExit` begins, so the tests start from a car
        // already driving straight on.
        car.state = State::exitForwardToExitPoint;
        return car;
    }
};

TEST_F(CarHandOverTest, GlidesOntoTheOrganiserOnRealTimeAndJoinsTheNextQueueWithinATenth) {
    struct Case {
        const char* name;
        int calls;
        float timeScale;
    };
    const Case cases[] = {
        {"one call", 1, 1.0f},
        {"a second call restarts the glide instead of doubling it", 2, 1.0f},
        {"slowed game time", 1, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's car sits in slot 0 after its hand-over, and this row needs that slot
        // empty to find its own car there.
        cannon->carsQueue.assign(static_cast<size_t>(cannon->carsQueueCount), nullptr);
        world.clock().SetTimeScale(c.timeScale);
        engine::Transform& organizer = MakePoint("Organizer", {0.0f, 0.0f, 20.0f}, 30.0f);
        Car& car = LeavingCar(organizer);
        Step();
        Vector3 before = car.transform().position();
        // Both calls come before the next step. The two first steps add up to 0.83 units, but from
        // then on a frame may cover 0.42 and no more, which shows that a single glide is running.
        for (int i = 0; i < c.calls; ++i) car.LerpToTransform(organizer, 2);
        EXPECT_FALSE(car.carCollider->enabled());
        EXPECT_EQ(car.state, State::lerpToTransformCorutine);
        EXPECT_NEAR(V::Distance(before, car.transform().position()), 25.0f * dt * static_cast<float>(c.calls),
                    1e-4f)
            << "each start takes its first step at once";

        bool wasNear = false;
        for (int frame = 0; frame < 60 && car.state == State::lerpToTransformCorutine; ++frame) {
            // Read before the step, so after the loop it tells how close the car was when the
            // frame that handed it over began.
            wasNear = V::Distance(car.transform().position(), organizer.position()) < 0.1f;
            before = car.transform().position();
            Step();
            if (car.state == State::lerpToTransformCorutine) {
                // The minimum allows for the last step, which stops at the organiser instead of
                // passing it. The expected 25/60 does not depend on the row's time scale, so the
                // slowed row must move just as far per frame.
                EXPECT_NEAR(V::Distance(before, car.transform().position()),
                            std::min(25.0f * dt, V::Distance(before, organizer.position())), 1e-4f);
            }
        }
        EXPECT_TRUE(wasNear) << "handed over only once within 0.1 of the organiser";
        ASSERT_EQ(cannon->carsQueue[0], &car);
        EXPECT_EQ(car.state, State::lerpToQueuePos);
        const engine::Transform& nextSpawn =
            *cannon->currentScenePrefabsManager->levelPlatforms[2]->carSpawnPoint;
        EXPECT_LT(V::Distance(car.inQueuePos, nextSpawn.position()), 1e-4f) << "queued on platform 2";
        world.clock().SetTimeScale(1.0f);
    }
}

TEST_F(CarHandOverTest, TurnsEachEulerAngleOnItsOwnWithoutWrapping) {
    engine::Transform& organizer = MakePoint("Organizer", {0.0f, 0.0f, 20.0f}, 10.0f);
    Car& car = LeavingCar(organizer);
    car.transform().SetRotation(Q::Euler(0.0f, 350.0f, 0.0f));
    Step();
    car.LerpToTransform(organizer, 1);
    // The short way from 350 to 10 is 20 degrees up. Moving the plain number towards 10 goes down
    // instead, by 25/60 a frame, so the yaw is about 349.58 after the call and 349.17 after the
    // next step.
    EXPECT_NEAR(Yaw(car.transform().rotation()), 350.0f - 25.0f * dt, 1e-2f)
        << "the long way, down through 180";
    Step();
    EXPECT_NEAR(Yaw(car.transform().rotation()), 350.0f - 50.0f * dt, 1e-2f);
}

TEST_F(CarHandOverTest, ALaterStateChangeEndsTheGlide) {
    engine::Transform& organizer = MakePoint("Organizer", {0.0f, 0.0f, 20.0f});
    Car& car = LeavingCar(organizer);
    Step();
    car.LerpToTransform(organizer, 1);
    // The car is queued at the very pose it has, so any later movement could only come from the
    // glide. It stands about 2.6 units out at this point, and 30 more frames of gliding would be
    // ample to bring it in.
    car.SetInQueue(car.transform().position(), car.transform().rotation(), 0, true, false);
    Step(30);
    EXPECT_EQ(car.state, State::lerpToQueuePos);
    EXPECT_GT(V::Distance(car.transform().position(), organizer.position()), 2.0f) << "no longer pulled in";
    // The glide ended before its hand-over, so the car was never entered in the queue, although
    // its own state says that it is queueing.
    EXPECT_EQ(cannon->carsQueue[0], nullptr);
}

// Bodies and stop lights ----------------------------------------------------------------------

class CarBodyTest : public CarTestWorld {};

TEST_F(CarBodyTest, SetCarBodyShowsOneSkinAndTakesItsCapsuleWheelsAndCoins) {
    Car& car = MakeCar();
    ASSERT_EQ(car.carBodys.size(), std::size(skins));
    // The second skin is shown twice, so the test also covers a body that was put away under its
    // own parent and has to come back with the same pose.
    const int order[] = {1, 0, 1};
    for (int shown : order) {
        SCOPED_TRACE(skins[shown].name);
        car.SetCarBody(shown);
        const Skin& skin = skins[shown];
        ASSERT_EQ(car.enabledBody, car.carBodys[shown]);
        const engine::CapsuleCollider& capsule = *car.carCollider;
        EXPECT_EQ(capsule.center(), Vector3(0.0f, 0.0f, skin.centerZ));
        EXPECT_FLOAT_EQ(capsule.radius(), skin.radius);
        EXPECT_FLOAT_EQ(capsule.height(), skin.height);
        // One entry per wheel of the shown skin, each -1 because no strip has been started yet.
        // The list has to be resized with the skin, as the number of wheels comes from the body.
        EXPECT_EQ(car.skidmarksID, std::vector<int>(static_cast<size_t>(skin.wheels), -1));
        EXPECT_EQ(car.CoinMultiplier(), skin.coins);
        for (size_t i = 0; i < car.carBodys.size(); ++i) {
            SCOPED_TRACE(i);
            const CarBody& body = *car.carBodys[i];
            const bool isShown = static_cast<int>(i) == shown;
            EXPECT_EQ(body.bodyEnabled, isShown);
            EXPECT_EQ(body.entity().activeSelf(), isShown);
            const engine::Transform* parent = body.transform().parent();
            EXPECT_EQ(parent, isShown ? car.body.Get() : body.disabledBodyParent.Get());
            if (isShown) {
                EXPECT_LT(V::Distance(body.transform().localPosition(), skins[i].localPos), 1e-5f);
                EXPECT_LT(Q::Angle(body.transform().localRotation(), Q::Euler(0.0f, skins[i].localYaw, 0.0f)),
                          angleTolerance);
            }
        }
    }
}

// Two cars are needed to show that the material is shared within a car but not between cars. With
// a common one, braking in one car would light up the other.
TEST_F(CarBodyTest, EveryStopLightSlotOfEveryBodySharesTheCarsOwnMaterial) {
    Car& first = MakeCar("First");
    Car& second = MakeCar("Second");
    for (Car* car : {&first, &second}) {
        SCOPED_TRACE(car->entity().name());
        ASSERT_TRUE(car->myStopLightMaterial);
        EXPECT_NE(car->myStopLightMaterial, stopLight) << "an instance of its own, not the template's";
        int slots = 0;
        for (CarBody* body : car->carBodys)
            for (const auto& material :
                 body->bodyTrans->entity().GetComponent<engine::MeshRenderer>()->materials) {
                // Paint slots keep the common material. What is left must be a stop-light slot,
                // including those of bodies that are not shown, so a change of skin needs no new
                // material.
                if (material == paint) continue;
                EXPECT_EQ(material, car->myStopLightMaterial);
                ++slots;
            }
        EXPECT_EQ(slots, 3) << "one slot on the first skin, two on the second";
    }
    EXPECT_NE(first.myStopLightMaterial, second.myStopLightMaterial);
}

TEST_F(CarBodyTest, StopLightsRecolourTheSharedMaterialAndShowTheGlow) {
    // Meant to differ from both the lit and the dark colour, so that a light left alone can be
    // told from one that was written dark.
    const engine::Color marker{0.2f, 0.4f, 0.6f, 1.0f};
    struct Case {
        const char* name;
        int body;
        std::function<void(Car&)> act;
        bool lit;
        bool markerStays; // neither colour was written
    };
    const Case cases[] = {
        {"lighting", 0, [](Car& car) { car.LightStopLights(); }, true, false},
        {"darkening dark lights does nothing", 0, [](Car& car) { car.DarkenStopLights(); }, false, true},
        {"forced darkening always writes", 0, [](Car& car) { car.DarkenStopLights(true); }, false, false},
        {"lit twice, darkened once", 0,
         [](Car& car) {
             car.LightStopLights();
             car.LightStopLights();
             car.DarkenStopLights();
         },
         false, false},
        {"lighting the skin without a glow", 1, [](Car& car) { car.LightStopLights(); }, true, false},
        {"no skin shown: nothing", -1, [](Car& car) { car.LightStopLights(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car& car = MakeCar(c.name);
        car.SetCarBody(c.body);
        // Written after the skin is chosen, so that the colour read at the end reflects the action
        // under test alone.
        car.myStopLightMaterial->SetColor(marker);
        c.act(car);
        EXPECT_EQ(car.enabledStopLight, c.lit);
        const engine::Color expected = c.markerStays ? marker : (c.lit ? car.stopLightOn : car.stopLightOff);
        EXPECT_EQ(car.myStopLightMaterial->color(), expected);
        // The second skin has no glow object and the row with body -1 shows no skin at all, so
        // both pointers are checked before use.
        if (car.enabledBody && car.enabledBody->glowObject) {
            EXPECT_EQ(car.enabledBody->glowObject->activeSelf(), c.lit);
        }
    }
}

TEST_F(CarBodyTest, ALaunchDarkensTheLightsAStraightensTheCarAndSwitchesItOn) {
    Car& car = MakeCar();
    engine::Transform& spawn = MakePoint("Spawn", {3.0f, 0.0f, 4.0f}, 45.0f);
    engine::Transform& place = MakePoint("Place", {0.0f, 0.0f, 100.0f});
    // Queueing lights the stop lights and puts the car at a spot and heading that differ from the
    // spawn's. The launch then has something to darken, and the source of its position and
    // rotation can be told apart.
    car.SetInQueue({1.0f, 0.0f, 2.0f}, Q::Euler(0.0f, 10.0f, 0.0f), 0, true, false);
    // Drift and lean are set by hand to the full pose that an earlier slide might have left, so
    // the launch has to bring both back to neutral.
    car.carParent->SetLocalRotation(car.driftR);
    car.body->SetLocalRotation(car.bodyR);
    // Only the heading is taken from the spawn point: the car turns from 10 to 45 degrees but
    // stays at (1, 0, 2).
    car.Go(spawn, place, 50.0f);
    EXPECT_TRUE(car.used);
    EXPECT_EQ(car.state, State::forward);
    EXPECT_FALSE(car.enabledStopLight);
    EXPECT_EQ(car.myStopLightMaterial->color(), car.stopLightOff);
    EXPECT_EQ(car.transform().position(), Vector3(1.0f, 0.0f, 2.0f)) << "launched from where it queued";
    EXPECT_LT(Q::Angle(car.transform().rotation(), spawn.rotation()), angleTolerance);
    EXPECT_LT(Q::Angle(car.carParent->localRotation(), car.ident), angleTolerance);
    EXPECT_LT(Q::Angle(car.body->localRotation(), car.bodyIdent), angleTolerance);
    EXPECT_TRUE(car.carCollider->enabled());
    EXPECT_TRUE(car.enabled());

    // With false the component, its collider and the `used` mark go off while the entity stays
    // active, so the car remains in the scene.
    car.Disable(false);
    EXPECT_TRUE(car.entity().activeSelf()) << "kept active when not asked";
    EXPECT_FALSE(car.enabled());
    EXPECT_FALSE(car.used);
    EXPECT_FALSE(car.carCollider->enabled());
}

} // namespace
} // namespace Tarvik::testing
