/*
 * Checks level generation from two sides. Static functions of the prefabs manager and the platform
 * are called directly and compared with tables of numbers. Whole levels are also built through the
 * main scene and read back as a JSON report, and single platforms are set up by hand from the
 * template. The direct draws depend on the shared random generator, so those tests seed it first;
 * the scene fixtures differ in the level they hand to their base constructor.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "engine/random/Random.h"
#include "game/autoplay/LayoutReport.h"
#include "game/track/Parking.h"
#include "game/track/Train.h"

#include <cmath>
#include <set>

namespace Tarvik::testing {
namespace {

using Layout = ScenePrefabsManager;

// The rows pin straight lines with limits. The lowest speed fits 35 + 0.175 x level: level 100
// gives 52.5, while level 258 would give 80.15 and is held at 80. The highest speed would be
// 120.56 at level 106 and is held at 120. The lowest amount grows by 0.005 a level and stands at
// 0.45 from level 70.
TEST(LevelDifficultyTest, FixedFunctionsMatchTheTellingLevels) {
    struct Row {
        int level;
        float minAmount, maxAmount, minSpeed, maxSpeed;
    };
    const Row rows[] = {
        {0, 0.100f, 0.200f, 35.000f, 46.550f},   {1, 0.105f, 0.200f, 35.175f, 47.248f},
        {5, 0.125f, 0.275f, 35.875f, 50.041f},   {10, 0.150f, 0.450f, 36.750f, 53.533f},
        {20, 0.200f, 0.660f, 38.500f, 60.515f},  {30, 0.250f, 0.660f, 40.250f, 67.498f},
        {70, 0.450f, 0.660f, 47.250f, 95.428f},  {100, 0.450f, 0.660f, 52.500f, 116.375f},
        {106, 0.450f, 0.660f, 53.550f, 120.000f}, {258, 0.450f, 0.660f, 80.000f, 120.000f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_NEAR(Layout::MinTrainAmount(row.level), row.minAmount, 5e-4);
        EXPECT_NEAR(Layout::MaxTrainAmount(row.level), row.maxAmount, 5e-4);
        EXPECT_NEAR(Layout::MinTrainSpeed(row.level), row.minSpeed, 5e-3);
        EXPECT_NEAR(Layout::MaxTrainSpeed(row.level), row.maxSpeed, 5e-3);
    }
}

// Rails and trains must hit both ends of their range within 400 draws. For the fill amount the
// lower end is just a bound, while the largest draw must come within 0.05 of the upper end.
TEST(LevelDifficultyTest, DrawnCountsStayInTheirRangesAndReachBothEnds) {
    struct Row {
        int level;
        int railsLo, railsHi, trainsLo, trainsHi;
        float fillLo, fillHi;
    };
    const Row rows[] = {
        {1, 1, 3, 1, 2, 0.01f, 0.20f},  {5, 1, 3, 1, 2, 0.05f, 1.0f},   {10, 2, 3, 1, 3, 0.10f, 1.0f},
        {20, 2, 3, 1, 4, 0.20f, 1.0f},  {30, 2, 3, 1, 5, 0.30f, 1.0f},  {100, 2, 3, 1, 5, 1.0f, 1.0f},
    };
    // One seed serves all rows, so adding, removing or reordering a row changes the draws of the
    // rows after it.
    engine::Random::InitState(7);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        std::set<int> rails, trains;
        // Both start values lie outside 0 to 1, so the first draw replaces them.
        float fillMin = 2.0f, fillMax = -1.0f;
        for (int draw = 0; draw < 400; ++draw) {
            rails.insert(Layout::RailsCount(row.level, 1));
            trains.insert(Layout::TrainsCount(row.level, 0));
            const float fill = Layout::ParkingFillAmount(row.level);
            fillMin = std::min(fillMin, fill);
            fillMax = std::max(fillMax, fill);
        }
        // A std::set is sorted, so its first and last elements are the smallest and largest count
        // drawn.
        EXPECT_EQ(*rails.begin(), row.railsLo);
        EXPECT_EQ(*rails.rbegin(), row.railsHi);
        EXPECT_EQ(*trains.begin(), row.trainsLo);
        EXPECT_EQ(*trains.rbegin(), row.trainsHi);
        EXPECT_GE(fillMin, row.fillLo - 1e-6f);
        EXPECT_LE(fillMax, row.fillHi + 1e-6f);
        EXPECT_NEAR(fillMax, row.fillHi, 0.05f);
    }
}

// Comparing the generator's state before and after shows that the bare platform consumes no random
// number. A draw added here would shift whatever is drawn next from the same seed.
TEST(LevelDifficultyTest, LevelZerosFirstPlatformIsEmptyWithoutDrawing) {
    engine::Random::InitState(3);
    const auto before = engine::Random::GetState();
    EXPECT_EQ(Layout::RailsCount(0, 0), 0);
    EXPECT_EQ(Layout::TrainsCount(0, 0), 0);
    EXPECT_EQ(Layout::ParkingFillAmount(0), 0.0f);
    EXPECT_EQ(engine::Random::GetState(), before);
}

// A rail offers two slots, so the result has 2 x rails entries. Five trains on two rails fill all
// 4 slots, and the fifth is reported as one error. Four trains on two rails need no choice, and
// the generator must stay untouched.
TEST(TrainSlotTest, SlotsAreDrawnFreeAndSurplusTrainsAreLoggedNotLost) {
    struct Row {
        const char* name;
        int rails, trains, taken, errors;
        bool draws;
    };
    const Row rows[] = {
        {"no rails", 0, 0, 0, 0, false},
        {"one train on one rail", 1, 1, 1, 0, true},
        {"every slot, no draws", 2, 4, 4, 0, false},
        {"five trains on two rails", 2, 5, 4, 1, true},
        {"three trains on three rails", 3, 3, 3, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::LogCapture capture;
        engine::Random::InitState(11);
        const auto before = engine::Random::GetState();
        const std::vector<bool> slots = Platform::DrawTrainSlots(row.rails, row.trains);
        EXPECT_EQ(static_cast<int>(slots.size()), 2 * row.rails);
        EXPECT_EQ(std::count(slots.begin(), slots.end(), true), row.taken);
        EXPECT_EQ(capture.CountErrors(), row.errors);
        if (row.errors) {
            EXPECT_TRUE(capture.ContainsError("[Kelvo] wd exp (trainCountOnRails)"));
        }
        // Two booleans are compared, so a draw where none is expected fails just as a missing one
        // does.
        EXPECT_EQ(engine::Random::GetState() != before, row.draws);
    }
}

// Levels built through the real scenes, read a frame after the build.
class LevelBuildTest : public MainSceneWorld {
protected:
    explicit LevelBuildTest(int level = 0) : MainSceneWorld(level) {}
    // Finishes the load before reading, so it can be called again after a reload.
    nlohmann::json Report() {
        FinishLoad();
        return LayoutReport::Describe(*Layout(), LevelManager::currentLevelID());
    }
};

TEST_F(LevelBuildTest, LevelZeroStartsBareAndEveryLotIsTheSmallest) {
    const nlohmann::json report = Report();
    // Fatal on purpose: the lines below index four platforms.
    ASSERT_EQ(report["platforms"].size(), 4u);
    const auto& first = report["platforms"][0];
    EXPECT_EQ(first["rails"], 0);
    EXPECT_EQ(first["trains"], 0);
    EXPECT_TRUE(first["trainList"].empty());
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const auto& platform = report["platforms"][c];
        EXPECT_EQ(platform["lotSize"], 2);
        if (c > 0) {
            EXPECT_GE(platform["rails"], 1);
            EXPECT_LE(platform["trains"], 2);
        }
        EXPECT_EQ(platform["last"], c == 3);
        // The road may bend to either side, so the size of the angle is checked and not its sign.
        const double angle = std::abs(platform["exitRoadAngle"].get<double>());
        EXPECT_TRUE(angle >= 10.0 && angle <= 25.0) << angle;
    }
    // Ground piece 0 alone and no rail on the bare platform; every train there removed itself.
    Platform& bare = PlatformOf(0);
    EXPECT_TRUE(bare.platformSizes[0]->activeSelf());
    EXPECT_FALSE(bare.platformSizes[1]->activeSelf());
    EXPECT_FALSE(bare.rails[0]->activeSelf());
    for (const auto& train : bare.trains1) EXPECT_FALSE(train) << "a rail without a train drops its stock";
    EXPECT_TRUE(PlatformOf(3).winCoinPlaces.empty());
    EXPECT_FALSE(PlatformOf(2).winCoinPlaces.empty());
}

class Level40BuildTest : public LevelBuildTest {
protected:
    Level40BuildTest() : LevelBuildTest(40) {}
};

// Compares the whole report, so a value in it that is drawn afresh and not repeated on reload
// makes this fail.
TEST_F(Level40BuildTest, AReloadBuildsTheSameLevel) {
    const nlohmann::json first = Report();
    levels->ReloadLevel();
    const nlohmann::json second = Report();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first["level"], 40);
}

class HardLevelBuildTest : public LevelBuildTest, public ::testing::WithParamInterface<int> {
protected:
    // GetParam() is static and the parameter is set before the fixture is constructed, so it can
    // feed the base constructor.
    HardLevelBuildTest() : LevelBuildTest(GetParam()) {}
};

TEST_P(HardLevelBuildTest, HasTwoRailsOrMoreAndShrinksLotsOfCrowdedPlatforms) {
    engine::LogCapture log;
    const nlohmann::json report = Report();
    // Two rails hold 4 trains, yet from level 30 up to 5 can be drawn. Such a platform logs one
    // error for its surplus train, and the count must match what the layout shows.
    EXPECT_EQ(log.AcceptError("[Kelvo] wd exp (trainCountOnRails)"), SurplusTrains(*Layout()));
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const auto& platform = report["platforms"][c];
        EXPECT_GE(platform["rails"], 2);
        bool longTrains = false;
        for (const auto& train : platform["trainList"]) longTrains = longTrains || train["templateLength"] > 12;
        // Crowded platforms draw their lot from at most 0.66 of the fill amount.
        if (platform["trains"] > 3 || longTrains) {
            EXPECT_LT(platform["lotSize"], 32);
        }
        EXPECT_EQ(platform["lotPlaces"].size(), platform["lotSize"].get<size_t>());
    }
}

// Level 10 is the lowest here because the drawn counts above start at two rails there; at level 5
// one rail is still possible.
INSTANTIATE_TEST_SUITE_P(Levels, HardLevelBuildTest, ::testing::Values(10, 19, 30, 40, 100, 150));

// One platform set up by hand from the real template.
class PlatformSetUpTest : public MainSceneWorld {
protected:
    // Each call adds another copy of the template to the world, so rows and seeds do not share a
    // platform.
    Platform& FreshPlatform() {
        engine::Entity* link = world.Instantiate(ScenePrefabsManager::templatePath);
        return *link->GetComponentInChildren<Platform>();
    }
};

TEST_F(PlatformSetUpTest, ManyOrLongTrainsShrinkTheLot) {
    FinishLoad();
    struct Row {
        const char* name;
        int level, rails, trains;
        bool shrinks;
    };
    const Row rows[] = {
        {"three short trains", 0, 3, 3, false},
        {"four trains", 0, 2, 4, true},
        {"two plain sides of 6 + 6 are not long", 0, 1, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::SettingsStore::In(world).SetInt(LevelManager::levelKey, row.level);
        Platform& platform = FreshPlatform();
        // The last argument is a fill amount of 1. The shrunk lot is therefore drawn from 8 x 0.33
        // = 2.64 to 8 x 0.66 = 5.28 before rounding.
        platform.Initialize(1, row.rails, row.trains, 0.5f, 0.6f, 40.0f, 50.0f, false, 1.0f);
        EXPECT_EQ(platform.parking->myParkingSize < 32, row.shrinks);
        if (row.shrinks) {
            // 1 x [0.33, 0.66] x 8 rounds to the types of 14 to 20 places.
            EXPECT_GE(platform.parking->myParkingSize, 14);
            EXPECT_LE(platform.parking->myParkingSize, 20);
        }
    }
}

// With two trains the count alone can't shrink the lot, so a lot under 32 must come from train
// length. At level 15 both lengths occur, depending on the seed.
TEST_F(PlatformSetUpTest, TwoWayTrainsOnBothSidesCountAsLong) {
    FinishLoad();
    engine::SettingsStore::In(world).SetInt(LevelManager::levelKey, 15);
    int longOnes = 0, shortOnes = 0;
    for (int seed = 0; seed < 24; ++seed) {
        engine::Random::InitState(seed);
        Platform& platform = FreshPlatform();
        platform.Initialize(1, 1, 2, 0.5f, 0.6f, 40.0f, 50.0f, false, 1.0f);
        const bool isLong = platform.trains1[0]->GetTrainsLength() > 12;
        (isLong ? longOnes : shortOnes)++;
        EXPECT_EQ(platform.parking->myParkingSize < 32, isLong) << "seed " << seed;
    }
    // Without these two checks the loop could pass having met just one kind of train.
    EXPECT_GT(longOnes, 0);
    EXPECT_GT(shortOnes, 0);
}

} // namespace
} // namespace Tarvik::testing
