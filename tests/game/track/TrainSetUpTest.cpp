/*
 * Checks how a train built from a template is cut down and set running by InitTrain: one of four
 * types survives, its two sides are shortened to their fill, and the rest is removed. A test makes
 * a train, notes the template pieces it cares about, calls InitTrain, and after Step() reads which
 * references are still set. Later tests cover turning by speed, waiting inactive for a later
 * platform, and joining and leaving the managers' events. Template handles must be taken before
 * InitTrain, because that call changes the hierarchy they are looked up in.
 */
#include "game/track/Train.h"

#include "engine/core/Log.h"
#include "engine/math/VectorMath.h"
#include "tests/game/track/TrackWorld.h"
#include "tests/math/MathExpect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvik {
namespace {

using engine::testing::SameRotation;
using engine::testing::VectorsNear;

// Pieces are numbered from the head: index 0 is the head and index 9 the last of the ten pieces on
// a template side. The helpers below all speak in these indices, so a kept train can be compared
// with a plain list of numbers.
class TrainSetUpTest : public testing::TrackWorld {
protected:
    // The pieces of one side of one type as the template built them, before any set-up.
    std::vector<engine::Ref<engine::Entity>> TemplatePieces(Train& train, int type, int side) {
        // The hierarchy is root, then type, then side (0 is A, 1 is B), then pieces. Call this
        // before InitTrain: the references then empty out as pieces are removed, while the
        // positions in the vector keep the template numbering.
        engine::Transform& pieces = *train.transform().GetChild(type)->GetChild(side);
        std::vector<engine::Ref<engine::Entity>> result;
        for (int i = 0; i < pieces.childCount(); ++i) result.emplace_back(pieces.GetChild(i)->entity());
        return result;
    }

    // Where a template piece at this index stands on the rail (its drawn centre, unturned root).
    engine::Vector3 TemplateCentre(int index) const {
        // Each index turns a further pieceSpacing degrees backwards about the vertical axis, so
        // piece 2 stands at -2 * pieceSpacing. The point being turned is the head's centre, half a
        // unit up and railRadius out along z.
        const engine::Quaternion turn =
            engine::QuaternionMath::Euler(0.0f, -pieceSpacing * static_cast<float>(index), 0.0f);
        return turn * engine::Vector3{0.0f, 0.5f, railRadius};
    }

    // Turns a list of references into the indices still alive. With pieces 0, 1 and 9 left out of
    // ten it gives {0, 1, 9}, so gaps show up in a failure message.
    static std::vector<int> Kept(const std::vector<engine::Ref<engine::Entity>>& pieces) {
        std::vector<int> kept;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i]) kept.push_back(static_cast<int>(i));
        return kept;
    }

    // Both ends are included: Range(0, 5) has six values.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> values;
        for (int i = first; i <= last; ++i) values.push_back(i);
        return values;
    }
};

TEST_F(TrainSetUpTest, KeepsTheChosenTypeAndRemovesTheOthers) {
    Train& train = MakeTrain("rail");
    // Looked up before InitTrain, since removing types 0 and 1 would shift the index of type 2
    // under the root.
    engine::Transform& chosen = *train.transform().GetChild(2);
    train.InitTrain(0, 45.0f, 0.5f, 0.5f, 2);
    Step();
    ASSERT_EQ(train.trainTypes.size(), 4u);
    for (int type = 0; type < 4; ++type)
        EXPECT_EQ(static_cast<bool>(train.trainTypes[type]), type == 2) << type;
    EXPECT_EQ(train.trainA.Get(), &chosen.GetChild(0)->entity());
    EXPECT_EQ(train.trainB.Get(), &chosen.GetChild(1)->entity());
    EXPECT_TRUE(train.enabledTrain);
    EXPECT_EQ(train.myChunkID, 0);
    // The speed lands in the y component, as the train turns about the vertical axis.
    EXPECT_EQ(train.trainVelocity, engine::Vector3(0.0f, 45.0f, 0.0f));
}

// A type of -1 means no train, and the whole root goes. A fill of 0 removes just that side, and
// with both sides at 0 the root still stays. The surviving side reports its template length of 10
// although its fill is 0.3.
TEST_F(TrainSetUpTest, UnusedSidesAndTrainsAreRemoved) {
    struct Case {
        const char* name;
        int type;
        float fillA;
        float fillB;
        bool rootKept;
        int lengthA;
        int lengthB;
    };
    const Case cases[] = {
        {"rail without a train", -1, 0.5f, 0.5f, false, 0, 0},
        {"both sides empty keep the root", 0, 0.0f, 0.0f, true, 0, 0},
        {"side A empty", 1, 0.0f, 0.3f, true, 0, 10},
        {"side B empty", 3, 0.3f, 0.0f, true, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Train& train = MakeTrain(c.name);
        // The reference tells whether the root is gone without touching the train, which may no
        // longer exist after the step.
        engine::Ref<engine::Entity> root = &train.entity();
        train.InitTrain(1, 45.0f, c.fillA, c.fillB, c.type);
        Step();
        ASSERT_EQ(static_cast<bool>(root), c.rootKept);
        // With the root destroyed, `train` refers to a dead object, so the checks below must not
        // run.
        if (!c.rootKept) continue;
        EXPECT_EQ(static_cast<bool>(train.trainA), c.lengthA > 0);
        EXPECT_EQ(static_cast<bool>(train.trainB), c.lengthB > 0);
        EXPECT_EQ(train.trainLengthA, c.lengthA);
        EXPECT_EQ(train.trainLengthB, c.lengthB);
        EXPECT_EQ(train.GetTrainsLength(), c.lengthA + c.lengthB);
        EXPECT_EQ(train.childsA.size(), static_cast<size_t>(c.lengthA));
        // The kept type is now the first child whatever its number was, so index 0 is right for
        // type 3 too. The two comparisons add up to the number of sides left: 0 + 1 when side A is
        // empty.
        EXPECT_EQ(train.transform().GetChild(0)->childCount(), (c.lengthA > 0) + (c.lengthB > 0));
    }
}

// The template has types 0 to 3, so 6 is out of range. Unlike -1, which is a legitimate way to ask
// for no train, it is also reported as an error.
TEST_F(TrainSetUpTest, TypeMissingFromTheTemplateRemovesTheTrainWithAnError) {
    Train& train = MakeTrain("rail");
    engine::Ref<engine::Entity> root = &train.entity();
    // Has to exist before InitTrain, which logs the error.
    engine::LogCapture capture;
    train.InitTrain(0, 45.0f, 0.5f, 0.5f, 6);
    Step();
    EXPECT_FALSE(root);
    EXPECT_TRUE(capture.ContainsError("Train \"rail\": no train type 6 among its 4 children; train removed"));
}

TEST_F(TrainSetUpTest, OneWaySideKeepsItsFirstPiecesUpToTheRoundedCut) {
    struct Case {
        const char* name;
        float fill;
        int last; // last piece kept
    };
    const Case cases[] = {
        {"half", 0.5f, 5},
        {"full", 1.0f, 9},
        {"0.4 rounds to 0", 0.04f, 0},
        {"2.5 rounds to the even 2", 0.25f, 2},
        {"3.5 rounds to the even 4", 0.35f, 4},
        {"1.5 rounds to the even 2", 0.15f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Train& train = MakeTrain(c.name);
        const auto pieces = TemplatePieces(train, 0, 0);
        // Side B is filled completely as a control: cutting side A must leave all ten of its
        // pieces.
        train.InitTrain(0, 45.0f, c.fill, 1.0f, 0);
        Step();
        EXPECT_EQ(Kept(train.childsA), Range(0, c.last));
        EXPECT_EQ(Kept(pieces), Range(0, c.last)) << "the others are removed";
        for (int i : Kept(train.childsA)) {
            EXPECT_EQ(train.childsA[i].Get(), pieces[i].Get());
            EXPECT_TRUE(train.childsA[i]->activeInHierarchy());
            EXPECT_EQ(train.meshRendsA[i].Get(), pieces[i]->GetComponent<engine::MeshRenderer>());
        }
        EXPECT_EQ(Kept(train.childsB), Range(0, 9));
        EXPECT_EQ(train.GetTrainsLength(), 20) << "template lengths, whatever the fill";
    }
}

// Type 1 has a distinct end piece at index 9, which must close the train at any length. The cut is
// rounded as for a one-way side but held between 1 and 9, so the head and the end piece never
// share a place: 0.04 rounds to 0 and is raised to 1.
TEST_F(TrainSetUpTest, TwoWaySideEndsInItsEndPieceMovedUpToTheCut) {
    struct Case {
        const char* name;
        float fill;
        int cut;
    };
    const Case cases[] = {
        {"half", 0.5f, 5},
        {"2.5 rounds to the even 2", 0.25f, 2},
        {"3.5 rounds to the even 4", 0.35f, 4},
        {"full keeps the template", 1.0f, 9},
        {"tiny keeps the head and the end piece", 0.04f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Train& train = MakeTrain(c.name);
        const auto pieces = TemplatePieces(train, 1, 0);
        engine::Entity* end = pieces[9].Get();
        train.InitTrain(0, 45.0f, c.fill, 0.0f, 1);
        // Checked before any step: InitTrain itself must have moved the piece, and the train has
        // not yet begun to turn, so the angles can be compared with the unturned template.
        EXPECT_TRUE(end->activeInHierarchy());
        // It follows the last piece kept as it followed the last regular piece: where piece `cut` stood.
        EXPECT_TRUE(SameRotation(
            end->transform().rotation(),
            engine::QuaternionMath::Euler(0.0f, -pieceSpacing * static_cast<float>(c.cut), 0.0f), 0.01f));
        EXPECT_TRUE(VectorsNear(end->GetComponent<engine::MeshRenderer>()->bounds().center,
                                TemplateCentre(c.cut), 1e-4f));

        Step();
        // For a cut of 5, slots 0 to 5 and slot 9 are filled, with slots 5 and 9 both holding the
        // end piece. Seen from the template, pieces 0 to 4 and 9 survive.
        std::vector<int> expected = Range(0, c.cut);
        if (c.cut < 9) expected.push_back(9);
        EXPECT_EQ(Kept(train.childsA), expected);
        EXPECT_EQ(train.childsA[c.cut].Get(), end);
        EXPECT_EQ(train.childsA[9].Get(), end);
        EXPECT_EQ(train.meshRendsA[c.cut].Get(), end->GetComponent<engine::MeshRenderer>());
        std::vector<int> templateKept = Range(0, c.cut - 1);
        templateKept.push_back(9);
        if (c.cut == 9) templateKept = Range(0, 9);
        EXPECT_EQ(Kept(pieces), templateKept) << "the regular piece at the cut and those behind it go";
    }
}

// A template piece trails the head by a negative angle. For a train running backwards that would
// put the tail in front, so the root is mirrored in x, which flips the angle. The yaw from second
// piece to head is then +pieceSpacing forwards and -pieceSpacing backwards.
TEST_F(TrainSetUpTest, NegativeSpeedMirrorsTheTrainSoItsPiecesStillTrailTheHead) {
    struct Case {
        const char* name;
        float speed;
        float mirror;
    };
    const Case cases[] = {
        {"forwards", 45.0f, 1.0f},
        {"backwards", -60.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Train& train = MakeTrain(c.name, {3.0f, 0.0f, 4.0f});
        train.InitTrain(0, c.speed, 0.5f, 0.0f, 0);
        world.clock().SetTimeScale(0.0f);
        EXPECT_EQ(train.transform().localScale(), engine::Vector3(c.mirror, 1.0f, 1.0f));
        // Taken before the train is knocked away, so the head's offsets before and after the run
        // are measured from the same point.
        const engine::Vector3 centre = train.transform().position();
        const engine::Vector3 headBefore = train.meshRendsA[0]->bounds().center - centre;

        train.transform().SetPosition({50.0f, 0.0f, 0.0f}); // knocked off: put back every frame
        // Sixty frames make one second, so the yaw gained equals the speed in degrees: 45 or -60.
        Step(60);
        EXPECT_TRUE(VectorsNear(train.transform().position(), {3.0f, 0.0f, 4.0f}));
        EXPECT_TRUE(SameRotation(train.transform().rotation(),
                                 engine::QuaternionMath::Euler(0.0f, c.speed, 0.0f), 0.05f))
            << "a second of real time at time scale 0";
        const engine::Vector3 head = train.meshRendsA[0]->bounds().center - centre;
        const engine::Vector3 second = train.meshRendsA[1]->bounds().center - centre;
        EXPECT_NEAR(YawBetween(headBefore, head), c.speed, 0.05f);
        EXPECT_NEAR(YawBetween(second, head), (c.speed > 0 ? 1.0f : -1.0f) * pieceSpacing, 0.01f)
            << "the head leads in the direction of travel";
    }
}

// Trains on platforms 0 and 1 run at once, those from 2 on start inactive. The load event makes
// the same split again, whereas EnableTrainObject starts a train on any platform.
TEST_F(TrainSetUpTest, TrainsOfLaterPlatformsWaitInactiveUntilEnabled) {
    struct Case {
        const char* name;
        int chunk;
        bool runningAtOnce;
        bool enabledByLoad;
    };
    const Case cases[] = {
        {"first platform", 0, true, true},
        {"second platform", 1, true, true},
        {"third platform", 2, false, false},
        {"last platform", 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Train& train = MakeTrain(c.name);
        train.InitTrain(c.chunk, 60.0f, 0.5f, 0.5f, 0);
        Step(30);
        EXPECT_EQ(train.entity().activeSelf(), c.runningAtOnce);
        EXPECT_EQ(train.transform().rotation() != engine::QuaternionIdentity, c.runningAtOnce) << "turned";

        train.EnableTrainObject();
        // Read after enabling because trains of the first two platforms have already turned by
        // now. Thirty frames at 60 degrees a second then add 30 degrees in every case.
        const engine::Quaternion enabledAt = train.transform().rotation();
        Step(30);
        EXPECT_TRUE(train.entity().activeSelf());
        EXPECT_TRUE(SameRotation(train.transform().rotation(),
                                 enabledAt * engine::QuaternionMath::Euler(0.0f, 30.0f, 0.0f), 0.05f));

        train.DisableTrainObject();
        const engine::Quaternion stoppedAt = train.transform().rotation();
        Step(10);
        EXPECT_FALSE(train.entity().activeSelf());
        EXPECT_EQ(train.transform().rotation(), stoppedAt);

        levels->OnLevelLoadIsDone.Raise();
        EXPECT_EQ(train.entity().activeSelf(), c.enabledByLoad);
        // Destroying the train takes it off the load event, so the next case's raise does not
        // reach it.
        world.Destroy(&train.entity());
        Step();
    }
}

// Counts are compared with a baseline because other objects in the world may listen as well. The
// train joins while being made, before InitTrain, and must leave even if it is inactive when
// destroyed.
TEST_F(TrainSetUpTest, LeavesTheManagersEventsWhenDestroyed) {
    const int loads = levels->OnLevelLoadIsDone.Count();
    const int transits = game->OnStartTransitToAnotherPlatform.Count();
    Train& train = MakeTrain("rail");
    EXPECT_EQ(levels->OnLevelLoadIsDone.Count(), loads + 1);
    EXPECT_EQ(game->OnStartTransitToAnotherPlatform.Count(), transits + 1);
    train.InitTrain(2, 45.0f, 0.5f, 0.5f, 0); // waiting inactive still listens
    Step();
    EXPECT_EQ(game->OnStartTransitToAnotherPlatform.Count(), transits + 1);
    world.Destroy(&train.entity());
    Step();
    EXPECT_EQ(levels->OnLevelLoadIsDone.Count(), loads);
    EXPECT_EQ(game->OnStartTransitToAnotherPlatform.Count(), transits);
}

TEST_F(TrainSetUpTest, OutlivingTheManagersIsHarmless) {
    Train& train = MakeTrain("rail");
    train.InitTrain(0, 45.0f, 0.5f, 0.5f, 1);
    world.Destroy(&game->entity());
    world.Destroy(&levels->entity());
    // Lets the managers go first, so the train is torn down with nothing left to unsubscribe from.
    Step();
    engine::Ref<engine::Entity> root = &train.entity();
    world.Destroy(&train.entity());
    Step();
    EXPECT_FALSE(root);
}

} // namespace
} // namespace Tarvik
