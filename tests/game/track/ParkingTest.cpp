/*
 * Exercises a parking lot that gathers marker entities into one numbered list of places, picks an
 * order and a scale for a lot type, and hands the places out one at a time. The fixture builds the
 * hierarchy and fills the per-type order and scale tables by hand, so the expected markers can be
 * worked out from those tables. A test normally picks a type or a fill amount with InitParking,
 * which also restarts the hand-out at the first place, then moves the index with the switch and
 * rollback calls and compares the result with the chosen order.
 */
#include "game/track/Parking.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Tarvik {
namespace {

using engine::testing::VectorsNear;
using Type = Parking::ParkingType;

// A lot as the platform template lays it out: platform -> ground circle -> lot -> two halves -> two
// groups each -> markers (3, 2, 4 and 3 of them: 12 places), with the margin beside the circle.
class ParkingTest : public ::testing::Test {
protected:
    // With these sizes places 0 to 2 are m0.x, 3 and 4 are m1.x, 5 to 8 are m2.x and 9 to 11 are
    // m3.x. Place 7, for example, is m2.2. Changing a size shifts the place numbers behind it and
    // so the expected names in the tests.
    static constexpr int groupSizes[4] = {3, 2, 4, 3};

    // By the time EndBuild returns, the lot has gathered its places and left the circle: the first
    // test checks both without stepping the world or calling InitParking.
    ParkingTest() {
        world.BeginBuild();
        platform = &world.CreateEntity("platform");
        circle = &world.CreateEntity("circle", &platform->transform());
        // The offset and the scale make a lost world placement show up: the lot's local x of 0.5
        // below this circle is 1 + 2 * 0.5 = 2 in the world.
        circle->transform().SetLocalPosition({1.0f, 0.0f, 2.0f});
        circle->transform().SetLocalScale({2.0f, 1.0f, 2.0f});
        margin = &world.CreateEntity("margin", &platform->transform());
        engine::Entity& lotEntity = world.CreateEntity("lot", &circle->transform());
        lotEntity.transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
        // Runs on across both halves from 0 to 3, so that groupSizes and the marker names share
        // one numbering.
        int group = 0;
        for (int half = 0; half < 2; ++half) {
            engine::Entity& halfEntity =
                world.CreateEntity("half" + std::to_string(half), &lotEntity.transform());
            for (int g = 0; g < 2; ++g, ++group) {
                engine::Entity& groupEntity =
                    world.CreateEntity("group" + std::to_string(group), &halfEntity.transform());
                for (int m = 0; m < groupSizes[group]; ++m) {
                    engine::Entity& marker = world.CreateEntity(
                        "m" + std::to_string(group) + "." + std::to_string(m), &groupEntity.transform());
                    marker.transform().SetLocalPosition(
                        {static_cast<float>(m), 0.0f, static_cast<float>(group)});
                }
            }
        }
        lot = &lotEntity.AddComponent<Parking>();
        lot->parkingMarginToScale = &margin->transform();
        // Both tables are indexed by the type's value: _2 is entry 0, _10 entry 2, _14 entry 3,
        // _16 entry 4 and _32MAX entry 8. The numbers inside an order are indices into
        // placesTrans. Blanks around a number are allowed, as in the entry for _16, which must
        // still give 5, 7 and 9.
        lot->parkingTypeOrder = {"0;1",     "0;1;2;3;4;5", "11;10;9;8;7;6;5;4;3;2",
                                 "0;1;2;3", "5; 7 ;9",     "0;1;2;3;4;5;6;7;8;9;10;11",
                                 "1;2;3",   "4;5",         "0;2;4;6;8;10"};
        lot->parkingTypeScale = {0.5f, 0.6f, 0.7f, 0.8f, 1.2f, 1.2f, 1.5f, 1.7f, 2.0f};
        world.EndBuild();
    }

    std::vector<std::string> Names(const std::vector<engine::Ref<engine::Transform>>& places) const {
        std::vector<std::string> names;
        for (const auto& place : places) names.push_back(place ? place->entity().name() : "<none>");
        return names;
    }

    // Keeps the order of placesTrans, not the order of hand-out, so expected lists are written by
    // ascending place number. Every place must exist, since the references are not checked here.
    std::vector<std::string> ActiveMarkers() const {
        std::vector<std::string> names;
        for (const auto& place : lot->placesTrans)
            if (place->entity().activeSelf()) names.push_back(place->entity().name());
        return names;
    }

    engine::World world;
    engine::Entity* platform = nullptr;
    engine::Entity* circle = nullptr;
    engine::Entity* margin = nullptr;
    Parking* lot = nullptr;
};

TEST_F(ParkingTest, PlacesAreTheGroupsMarkersInGroupOrderAndTheLotLeavesItsCircle) {
    EXPECT_EQ(Names(lot->placesTrans),
              (std::vector<std::string>{"m0.0", "m0.1", "m0.2", "m1.0", "m1.1", "m2.0", "m2.1", "m2.2",
                                        "m2.3", "m3.0", "m3.1", "m3.2"}));
    EXPECT_EQ(lot->parkingCircleToScale.Get(), &circle->transform());
    EXPECT_EQ(lot->transform().parent(), &platform->transform()) << "circle and lot become siblings";
    // Stays at -1 until the first InitParking.
    EXPECT_EQ(lot->myParkingSize, -1);

    // Taken before any InitParking, to be compared after the circle has shrunk. A marker still
    // parented below the circle would move with that scale.
    const engine::Vector3 markerBefore = lot->placesTrans[7]->position();
    EXPECT_TRUE(VectorsNear(lot->transform().position(), {2.0f, 0.0f, 2.0f})) << "world placement kept";
    EXPECT_TRUE(VectorsNear(lot->transform().lossyScale(), {2.0f, 1.0f, 2.0f}));

    // Type _32MAX has scale 2.0, the same as the circle was built with; the change to _2
    // afterwards brings it down to 0.5. The y scale stays at 1 in both.
    lot->InitParking(Type::_32MAX);
    EXPECT_TRUE(VectorsNear(circle->transform().localScale(), {2.0f, 1.0f, 2.0f}));
    lot->InitParking(Type::_2);
    EXPECT_TRUE(VectorsNear(circle->transform().localScale(), {0.5f, 1.0f, 0.5f}));
    EXPECT_TRUE(VectorsNear(lot->placesTrans[7]->position(), markerBefore))
        << "scaling the circle moves no place";
}

TEST_F(ParkingTest, FillAmountPicksTheTypeByRoundingHalvesToEven) {
    struct Case {
        const char* name;
        float fill;
        Type type;
    };
    // Nine types make eight steps, so the type is fill * 8 rounded, with halves going to the even
    // neighbour: 0.3125 * 8 = 2.5 gives type 2 (_10), while 0.4375 * 8 = 3.5 gives type 4 (_16).
    // Rounding halves up would turn 0.0625, which is 0.5 steps, into type 1.
    const Case cases[] = {
        {"empty", 0.0f, Type::_2},
        {"half of a step rounds down to even 0", 0.0625f, Type::_2},
        {"one and a half steps", 0.1875f, Type::_10},
        {"2.4 steps", 0.3f, Type::_10},
        {"2.5 steps round to even 2", 0.3125f, Type::_10},
        {"3.5 steps round to even 4", 0.4375f, Type::_16},
        {"half", 0.5f, Type::_16},
        {"5.5 steps round to even 6", 0.6875f, Type::_24},
        {"full", 1.0f, Type::_32MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parking::TypeForFillAmount(c.fill), c.type);
        // The float overload has to reach the same type as the static function, seen here through
        // the nominal size reported for it.
        lot->InitParking(c.fill);
        EXPECT_EQ(lot->myParkingSize, lot->parkingSize[static_cast<size_t>(c.type)]);
    }
}

TEST_F(ParkingTest, FillAmountOutsideZeroToOneIsLoggedAndClamped) {
    struct Case {
        const char* name;
        float fill;
        int size;
    };
    // NaN fails every ordered comparison, so a check written only as "below 0 or above 1" would
    // let it through. It is expected to end at the low end, like a negative fill.
    const Case cases[] = {
        {"below", -0.5f, 2},
        {"above", 1.7f, 32},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the count of one error belongs to this case alone.
        engine::LogCapture capture;
        lot->InitParking(c.fill);
        EXPECT_EQ(lot->myParkingSize, c.size);
        EXPECT_EQ(capture.CountErrors(), 1);
        EXPECT_TRUE(capture.AnyContaining("is outside 0..1; clamped"));
    }
}

TEST_F(ParkingTest, PlacesAreHandedOutInOrderUntilNoneIsLeft) {
    lot->InitParking(Type::_10); // ten places, from marker 11 down
    const auto& order = lot->currentParkingPlacesTrans;
    ASSERT_EQ(order.size(), 10u);
    for (int shot = 0; shot < 10; ++shot) {
        SCOPED_TRACE("shot " + std::to_string(shot));
        // The order of _10 counts down from 11, so shot 0 gets place 11 and shot 9 gets place 2.
        EXPECT_EQ(lot->GetTargetParkingPlaceTrans(), lot->placesTrans[static_cast<size_t>(11 - shot)].Get());
        EXPECT_EQ(lot->GetTargetParkingPlaceTrans(), lot->GetTargetParkingPlaceTrans())
            << "asking does not advance";
        // The index equals the shot number here, and with ten places only index 9 is the last one.
        EXPECT_EQ(lot->LastParkingPlace(), shot == 9);
        lot->SwitchToNextParkingPlace();
    }
    EXPECT_EQ(lot->GetTargetParkingPlaceTrans(), nullptr);
    EXPECT_TRUE(lot->LastParkingPlace()) << "also past the end";

    // The index is 10 at this point, one past the last place. The call returns null but still
    // advances, to 11.
    EXPECT_EQ(lot->GetTargetParkingPlaceTransAndSwitchToNext(), nullptr);
    EXPECT_EQ(lot->currentParkingOrderIndex, 11) << "raised even past the end";
    // 11 - 2 = 9 is the last valid index, which holds place 2. Because the index also rises past
    // the end, a rollback has to undo those empty requests too before it reaches a real place.
    lot->RollbackParkingPlace(2);
    EXPECT_EQ(lot->GetTargetParkingPlaceTransAndSwitchToNext(), lot->placesTrans[2].Get())
        << "the last place";
    EXPECT_EQ(lot->currentParkingOrderIndex, 10);
}

TEST_F(ParkingTest, TwoPlaceLotIsOnItsLastPlaceFromTheSecondShot) {
    lot->InitParking(Type::_2);
    EXPECT_FALSE(lot->LastParkingPlace());
    EXPECT_EQ(lot->GetTargetParkingPlaceTransAndSwitchToNext(), lot->placesTrans[0].Get());
    EXPECT_TRUE(lot->LastParkingPlace());
    EXPECT_EQ(lot->GetTargetParkingPlaceTrans(), lot->placesTrans[1].Get());
}

TEST_F(ParkingTest, RollbackGivesPlacesBackButNeverBelowTheFirst) {
    struct Case {
        const char* name;
        int handedOut;
        int rollback;
        int index;
    };
    // The expected index is handedOut - rollback, held at 0: 5 - 3 = 2, but 2 - 3 gives 0 and not
    // -1, which would index before the start of the list.
    const Case cases[] = {
        {"more than were handed out", 2, 3, 0},
        {"some of them", 5, 3, 2},
        {"none handed out", 0, 1, 0},
        {"nothing given back", 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the index back to 0, so the cases do not build on each other.
        lot->InitParking(Type::_10);
        for (int i = 0; i < c.handedOut; ++i) lot->SwitchToNextParkingPlace();
        lot->RollbackParkingPlace(c.rollback);
        EXPECT_EQ(lot->currentParkingOrderIndex, c.index);
        EXPECT_EQ(lot->GetTargetParkingPlaceTrans(),
                  lot->currentParkingPlacesTrans[static_cast<size_t>(c.index)].Get());
    }
}

TEST_F(ParkingTest, OnlyTheMarkersOfTheCurrentOrderAreActive) {
    lot->InitParking(Type::_32MAX);
    // A place that has been handed out stays active: m0.0 is still in the list below although the
    // index has moved on.
    lot->SwitchToNextParkingPlace();
    EXPECT_EQ(ActiveMarkers(), (std::vector<std::string>{"m0.0", "m0.2", "m1.1", "m2.1", "m2.3", "m3.1"}));

    lot->InitParking(Type::_16); // "5; 7 ;9": none of the markers used before
    EXPECT_EQ(ActiveMarkers(), (std::vector<std::string>{"m2.0", "m2.2", "m3.0"}));
    EXPECT_EQ(lot->currentParkingOrder, (std::vector<int>{5, 7, 9}));
    EXPECT_EQ(Names(lot->currentParkingPlacesTrans), (std::vector<std::string>{"m2.0", "m2.2", "m3.0"}));
    // The switch made under the previous type must not carry over into the new order.
    EXPECT_EQ(lot->currentParkingOrderIndex, 0);
}

TEST_F(ParkingTest, NominalSizeIsOnlyReportedWhileTheOrderDecidesThePlaceCount) {
    // The nominal size is deliberately at odds with the order, which names four places. After
    // three switches the index is 3, the last place, whatever the size of 99 says.
    lot->parkingSize[3] = 99;
    lot->InitParking(Type::_14); // "0;1;2;3"
    EXPECT_EQ(lot->myParkingSize, 99);
    for (int i = 0; i < 3; ++i) lot->SwitchToNextParkingPlace();
    EXPECT_TRUE(lot->LastParkingPlace());
}

TEST_F(ParkingTest, CircleAndMarginAreScaledPerType) {
    struct Case {
        const char* name;
        Type type;
        float circle;
        float margin;
    };
    // Where the margin follows the circle it is 0.9 times its scale: 1.2 * 0.9 = 1.08 for _16 and
    // 0.5 * 0.9 = 0.45 for _2. _16 and _20 share the circle scale 1.2, so only the type can
    // explain their different margins.
    const Case cases[] = {
        {"_20 draws a fixed margin", Type::_20, 1.2f, 0.76f},
        {"_24 draws a fixed margin", Type::_24, 1.5f, 0.76f},
        {"_16 follows its circle", Type::_16, 1.2f, 1.08f},
        {"_2 follows its circle", Type::_2, 0.5f, 0.45f},
        {"_32MAX follows its circle", Type::_32MAX, 2.0f, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lot->InitParking(c.type);
        EXPECT_TRUE(VectorsNear(circle->transform().localScale(), {c.circle, 1.0f, c.circle}));
        EXPECT_TRUE(VectorsNear(margin->transform().localScale(), {c.margin, 1.0f, c.margin}));
    }
}

TEST_F(ParkingTest, BadOrderEntriesAreLoggedAndSkipped) {
    // Splitting at the semicolons gives seven entries. 0 and " 3 " are good; " x ", "12", "-1",
    // "4y" and the empty one after the last semicolon are not. 12 is just past the last place, 11,
    // and "4y" must not be read as 4.
    lot->parkingTypeOrder[2] = "0; x ;12;-1; 3 ;4y;";
    engine::LogCapture capture;
    lot->InitParking(Type::_10);
    EXPECT_EQ(lot->currentParkingOrder, (std::vector<int>{0, 3}));
    EXPECT_EQ(ActiveMarkers(), (std::vector<std::string>{"m0.0", "m1.0"}));
    EXPECT_EQ(capture.CountErrors(), 5);
    EXPECT_TRUE(
        capture.ContainsError("Parking \"lot\": order of type 2 names \" x \", not one of its 12 places; "
                              "entry skipped"));
    EXPECT_TRUE(capture.AnyContaining("names \"12\""));
    EXPECT_TRUE(capture.AnyContaining("names \"\""));
    // Two entries were kept, so a single switch already reaches the last place.
    lot->SwitchToNextParkingPlace();
    EXPECT_TRUE(lot->LastParkingPlace()) << "the skipped entries are no places";
}

TEST_F(ParkingTest, LotWithoutCircleOrMarginStillHandsOutPlaces) {
    engine::LogCapture capture;
    world.BeginBuild();
    // Has no parent, hence no circle above it, but keeps the two halves with two groups each. One
    // marker per group gives places 0 to 3.
    engine::Entity& bare = world.CreateEntity("bare");
    for (int half = 0; half < 2; ++half) {
        engine::Entity& h = world.CreateEntity("h", &bare.transform());
        for (int g = 0; g < 2; ++g)
            world.CreateEntity("m", &world.CreateEntity("g", &h.transform()).transform());
    }
    Parking& loose = bare.AddComponent<Parking>();
    loose.parkingTypeOrder[0] = "3;1";
    world.EndBuild();
    // Reported while the lot is set up, before a type is chosen; the missing margin is reported
    // only once InitParking wants to scale it.
    EXPECT_TRUE(capture.ContainsError("Parking \"bare\": no ground circle above the lot"));
    loose.InitParking(Type::_2);
    EXPECT_TRUE(capture.ContainsError("Parking \"bare\": no margin to scale"));
    EXPECT_EQ(loose.GetTargetParkingPlaceTrans(), loose.placesTrans[3].Get());
}

} // namespace
} // namespace Tarvik
