/*
 * Puts built trains into play and checks what they do over time: blowing up piece by piece,
 * reversing, and placing the marker for coins behind the tail. Each test builds a train, hands
 * InitTrain its platform, speed, the fill of sides A and B and its type, then steps frames and
 * reads the train's state. Explosions and reversals run on different clocks, real time for the
 * first and game time for the second, so several tests set the time scale to zero to tell them
 * apart. The fixture adds the explosion pool that the pieces ask for bursts.
 */
#include "game/track/Train.h"

#include "engine/core/Log.h"
#include "engine/math/VectorMath.h"
#include "engine/random/Random.h"
#include "game/presentation/Explosion.h"
#include "game/presentation/ExplosionManager.h"
#include "tests/game/track/TrackWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Tarvik {
namespace {

class TrainPlayTest : public testing::TrackWorld {
protected:
    // The main scene's explosion pool: every piece of a train that blows up asks it for a burst.
    TrainPlayTest() {
        // The template has to be registered before the Instantiate below can find it by name.
        world.templates().Register("Test/Explosion",
                                   [](engine::World& w, engine::Transform* parent) -> engine::Entity& {
                                       engine::Entity& burst = w.CreateEntity("Explosion", parent);
                                       burst.AddComponent<Explosion>();
                                       return burst;
                                   });
        explosions = &world.CreateEntity("ExplosionManager").AddComponent<ExplosionManager>();
        explosions->firstExplosion = world.Instantiate("Test/Explosion");
    }
    // The chunk ID is static and outlives the world, so a test that changed it would otherwise
    // hand its value to the next one.
    ~TrainPlayTest() override { LevelManager::currentLevelChunkID = 0; }

    // When each listed piece went inactive, in real time; stepped until the root itself goes.
    struct Blast {
        std::map<engine::Entity*, float> goneAt;
        std::vector<engine::Entity*> order;
        // Stays at -1 if the root is still active when the watch ends.
        float rootGoneAt = -1.0f;
    };

    Blast WatchExplosion(Train& train, const std::vector<engine::Entity*>& pieces) {
        Blast blast;
        // Notes each piece once, at the first look that finds it inactive.
        auto look = [&] {
            for (engine::Entity* piece : pieces)
                if (!piece->activeSelf() && !blast.goneAt.count(piece)) {
                    blast.goneAt[piece] = Now();
                    blast.order.push_back(piece);
                }
        };
        // Looks before the first step as well, because the tail piece goes inside Explode() itself
        // and must be timed at 0, not one frame later.
        look();
        // 300 frames are 5 s, far beyond the 0.6 s a blast takes, so a root that never goes ends
        // the loop instead of hanging the test.
        for (int frame = 0; frame < 300 && train.entity().activeSelf(); ++frame) {
            Step();
            look();
        }
        if (!train.entity().activeSelf()) blast.rootGoneAt = Now();
        return blast;
    }

    static std::vector<engine::Entity*> Live(const std::vector<engine::Ref<engine::Entity>>& pieces) {
        std::vector<engine::Entity*> live;
        // Empty slots are skipped and a piece listed twice is kept once, at its first place, so
        // the order from head to tail is preserved.
        for (const auto& piece : pieces)
            if (piece && std::find(live.begin(), live.end(), piece.Get()) == live.end())
                live.push_back(piece.Get());
        return live;
    }

    ExplosionManager* explosions = nullptr;
};

TEST_F(TrainPlayTest, TransitBlowsUpOnlyTheTrainsOfThePlatformBeingLeft) {
    Train& staying = MakeTrain("chunk 0");
    Train& leaving = MakeTrain("chunk 1");
    staying.InitTrain(0, 45.0f, 0.5f, 0.5f, 0);
    leaving.InitTrain(1, 45.0f, 0.5f, 0.5f, 0);
    Step();
    // Platform 1 is now the one being left, and the ID must be set before the transit starts, as
    // it decides which of the two trains explodes.
    LevelManager::currentLevelChunkID = 1;
    game->StartTransitToAnotherPlatform();
    EXPECT_TRUE(staying.enabledTrain);
    EXPECT_FALSE(leaving.enabledTrain) << "cars pass through from now on";
    EXPECT_TRUE(leaving.waitingForA && leaving.waitingForB);

    const engine::Quaternion turnedTo = leaving.transform().rotation();
    // 6 frames are 0.1 s, and 45 degrees per second turn the train by 4.5 in that time, just over
    // the 4 asked for.
    Step(6);
    EXPECT_GT(engine::QuaternionMath::Angle(turnedTo, leaving.transform().rotation()), 4.0f)
        << "it keeps turning while it blows up";
}

TEST_F(TrainPlayTest, SidesBlowUpFromTheTailOnePieceEveryTenthOfASecondOfRealTime) {
    struct Case {
        const char* name;
        int type;
        float fillB;
        int pieces; // per side in use, each blown up once
    };
    const Case cases[] = {
        {"one-way, side A only", 0, 0.0f, 6},
        {"two-way, both sides, end piece listed twice", 1, 0.5f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Train& train = MakeTrain(c.name);
        // A fill of 0.5 on a side of ten leaves 6 pieces, and a fill of 0 leaves side B without
        // any.
        train.InitTrain(0, 45.0f, 0.5f, c.fillB, c.type);
        Step();
        // With game time standing still, the blast can only proceed on real time.
        world.clock().SetTimeScale(0.0f);
        const std::vector<engine::Entity*> sideA = Live(train.childsA);
        const std::vector<engine::Entity*> sideB = Live(train.childsB);
        ASSERT_EQ(sideA.size(), static_cast<size_t>(c.pieces));

        std::vector<engine::Entity*> all = sideA;
        all.insert(all.end(), sideB.begin(), sideB.end());
        // From 0 the index advances once per burst, so at the end it equals the number of pieces.
        // An end piece blown up twice for being listed twice would show here.
        explosions->buforIndex = 0;
        const float start = Now();
        train.Explode();
        EXPECT_FALSE(train.enabledTrain);
        const Blast blast = WatchExplosion(train, all);

        for (const auto* side : {&sideA, &sideB}) {
            // Live() lists head first and the end piece last, so blowing up runs through it backwards.
            for (size_t k = 0; k < side->size(); ++k) {
                // k counts from the tail: with 6 pieces, k = 0 is index 5 and goes at once, and k
                // = 5 is the head, gone after 0.5 s. Both sides are timed from the same start, so
                // they blow up in parallel.
                engine::Entity* piece = (*side)[side->size() - 1 - k];
                SCOPED_TRACE(piece->name());
                ASSERT_TRUE(blast.goneAt.count(piece));
                // A tenth of a second is exactly 6 frames, which is why the tolerance can be much
                // smaller than one frame.
                EXPECT_NEAR(blast.goneAt.at(piece) - start, 0.1f * static_cast<float>(k), 1e-3f);
            }
        }
        EXPECT_GT(blast.rootGoneAt - start, 0.5f) << "the root outlasts the last piece";
        // The root waits about one more tenth after the head piece, plus up to two frames until
        // the change is seen.
        EXPECT_LE(blast.rootGoneAt - start, 0.6f + 2.0f / 60.0f);
        EXPECT_EQ(explosions->buforIndex, static_cast<int>(all.size())) << "one burst per piece";
        EXPECT_FALSE(train.entity().activeSelf());
        // The next case shares this clock and needs game time running for its own first frame.
        world.clock().SetTimeScale(1.0f);
    }
}

TEST_F(TrainPlayTest, ExplodingAnInactiveTrainOnlyDisablesIt) {
    Train& train = MakeTrain("waiting");
    train.InitTrain(2, 45.0f, 0.5f, 0.5f, 0);
    Step();
    // Capturing starts here, so errors logged while the train was built do not count.
    engine::LogCapture capture;
    train.Explode();
    EXPECT_FALSE(train.enabledTrain);
    EXPECT_EQ(capture.CountErrors(), 0) << "no routine asked of an inactive entity";
}

TEST_F(TrainPlayTest, TwoWayTrainsReverseOnGameTimeFromLevel19On) {
    struct Case {
        const char* name;
        int level;
        int type;
        bool reverses;
    };
    const Case cases[] = {
        {"two-way at level 18", 18, 1, false},
        {"one-way at level 19", 19, 0, false},
        {"two-way at level 19", 19, 1, true},
        {"other two-way type at level 40", 40, 3, true},
    };
    const float speed = 90.0f;
    const float frame = static_cast<float>(frameTime);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pauses between reversals are random; a fixed seed gives the same ones on each run of
        // the test.
        engine::Random::InitState(7);
        // Set before InitTrain, so that the train is initialised with the level already in place.
        SetLevel(c.level);
        Train& train = MakeTrain(c.name, engine::Vector3Zero, 4, 4);
        train.InitTrain(0, speed, 0.5f, 0.5f, c.type);
        const float start = world.clock().time();
        // Phases: forward until the first blend, the blend down to the reverse rate, backwards, back up.
        float leftForward = -1.0f, reachedReverse = -1.0f, leftReverse = -1.0f, reachedForward = -1.0f;
        // Up to 45 s of game time. A train that reverses leaves the loop as soon as it is back at
        // full speed; the others run the whole span, several times the longest pause of 9 s, to
        // show that they never slow down.
        for (int i = 0; i < 60 * 45 && reachedForward < 0.0f; ++i) {
            Step();
            const float rate = train.trainVelocity.y, now = world.clock().time() - start;
            if (leftForward < 0.0f && rate < speed) leftForward = now;
            // Each mark is set once and only after the one before it, with -1 for not reached yet.
            // The blend may end slightly off its target, so within 0.01 counts as there: for 90
            // that is -89.99 or beyond.
            if (leftForward >= 0.0f && reachedReverse < 0.0f && std::fabs(rate + speed) <= 0.01f)
                reachedReverse = now;
            if (reachedReverse >= 0.0f && leftReverse < 0.0f && rate > -speed + 0.01f) leftReverse = now;
            if (leftReverse >= 0.0f && std::fabs(rate - speed) <= 0.01f) reachedForward = now;
            EXPECT_EQ(train.transform().localScale().x, 1.0f) << "not mirrored while backwards";
            EXPECT_FLOAT_EQ(train.trainVelocity.x, 0.0f);
        }
        if (!c.reverses) {
            EXPECT_LT(leftForward, 0.0f);
            EXPECT_EQ(train.trainVelocity.y, speed);
            continue;
        }
        EXPECT_GE(leftForward, 3.0f);
        // Pauses last from 3 to 9 s. The upper bound allows two frames more, since a wait ends on
        // a frame and the new rate is sampled after it.
        EXPECT_LE(leftForward, 9.0f + 2.0f * frame);
        ASSERT_GT(reachedReverse, leftForward);
        // Both ends of the pause are sampled once a frame, so the measured length can come out a
        // frame short.
        EXPECT_GE(leftReverse - reachedReverse, 3.0f - frame);
        EXPECT_LE(leftReverse - reachedReverse, 9.0f + 2.0f * frame);
        EXPECT_GT(reachedForward, leftReverse);
        world.Destroy(&train.entity());
        Step();
    }
}

TEST_F(TrainPlayTest, DirectionPausesWaitOnGameTime) {
    SetLevel(19);
    Train& train = MakeTrain("rail", engine::Vector3Zero, 4, 4);
    train.InitTrain(0, 90.0f, 0.5f, 0.5f, 1);
    world.clock().SetTimeScale(0.0f);
    // 12 s of frames outlast the longest pause of 9 s, so a train waiting on real time would have
    // begun to slow down.
    Step(60 * 12);
    EXPECT_EQ(train.trainVelocity.y, 90.0f) << "no reversal while game time stands still";
}

TEST_F(TrainPlayTest, CoinMarkerRidesFifteenDegreesBehindTheTail) {
    struct Case {
        const char* name;
        float speed;
        float behind; // degrees from the tail about the root's up axis
    };
    // Behind means against the direction of travel, so the sign turns over with the speed.
    const Case cases[] = {
        {"forwards", 45.0f, -15.0f},
        {"backwards", -45.0f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed away from the origin, so that an angle or distance taken about the world's centre
        // instead of the train's would be noticed.
        Train& train = MakeTrain(c.name, {2.0f, 0.0f, -3.0f});
        train.InitTrain(0, c.speed, 0.5f, 0.3f, 0);
        Step(10);
        const engine::Vector3 centre = train.transform().position();
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "side A" : "side B");
            engine::Transform* marker = side == 0 ? train.GetCoinPosHelperA() : train.GetCoinPosHelperB();
            const auto& renderers = side == 0 ? train.meshRendsA : train.meshRendsB;
            // The tail is the last piece in use, whose index follows the fill: 0.5 of ten gives 5
            // on side A, 0.3 gives 3 on side B.
            const engine::MeshRenderer& tail = *renderers[side == 0 ? 5 : 3];
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->entity().name(), "coinPosHelper");
            EXPECT_EQ(marker->parent(), &train.transform());
            // Checked at once and again 30 frames later, when the train has turned by 22.5
            // degrees; a marker left standing would be off by that much.
            for (int frames : {0, 30}) {
                Step(frames); // it rides with the train
                const engine::Vector3 fromTail = tail.bounds().center - centre;
                const engine::Vector3 fromMarker = marker->position() - centre;
                EXPECT_NEAR(YawBetween(fromTail, fromMarker), c.behind, 0.01f);
                // Equal distances show that the marker is the tail's centre swung about the root,
                // not shifted along a line.
                EXPECT_NEAR(engine::VectorMath::Magnitude(fromMarker),
                            engine::VectorMath::Magnitude(fromTail), 1e-4f);
            }
        }
        world.Destroy(&train.entity());
        Step();
    }
}

TEST_F(TrainPlayTest, NoCoinMarkerWithoutASideOrAtTheOrigin) {
    Train& oneSided = MakeTrain("one side", {5.0f, 0.0f, 0.0f});
    // A fill of 0 removes side B, so there is no tail to place a marker behind and the helper
    // returns null.
    oneSided.InitTrain(0, 45.0f, 0.5f, 0.0f, 0);
    Step();
    EXPECT_EQ(oneSided.GetCoinPosHelperB(), nullptr) << "side B was removed";

    Train& bare = MakeTrain("bare", engine::Vector3Zero);
    bare.InitTrain(0, 45.0f, 0.5f, 0.5f, 0);
    Step();
    for (const auto& piece : bare.childsA)
        if (piece) piece->SetActive(false);
    // Counted after the pieces are switched off but before the call, so a marker left behind by
    // the failed attempt would raise the number.
    const int children = bare.transform().childCount();
    EXPECT_EQ(bare.GetCoinPosHelperA(), nullptr) << "no piece left: the marker would sit on the origin";
    // The discarded marker is removed with the frame, so the children are compared only after it.
    Step();
    EXPECT_EQ(bare.transform().childCount(), children) << "the unused marker is gone";
    EXPECT_NE(bare.GetCoinPosHelperB(), nullptr) << "the other side still has its tail";
}

} // namespace
} // namespace Tarvik
