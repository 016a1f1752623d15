/*
 * Moves a single parking lot in a TrackWorld and samples its height and the colour of its second
 * material at chosen frames. Init() joins the lot to the game's run event and gives it its own
 * copy of that material; raising the event then sets it moving, so Init() has to come first.
 * Frames last 1/60 s, which makes the frame counts in the tables times: 60 frames are one leg up
 * or down.
 */
#include "game/track/MovingParking.h"

#include "engine/render/MeshRenderer.h"
#include "game/ui/BoardManager.h"
#include "game/host/EventManager.h"
#include "game/ui/BoardAnim.h"
#include "tests/game/track/TrackWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tarvik {
namespace {

const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};

// A moving lot with two materials, the second shared with another renderer as scene materials are.
class MovingParkingTest : public testing::TrackWorld {
protected:
    MovingParkingTest() {
        sharedSecond->SetColor(blue);
        auto first = std::make_shared<engine::Material>("first");
        first->SetColor(red);
        engine::Entity& entity = world.CreateEntity("lot");
        renderer = &entity.AddComponent<engine::MeshRenderer>();
        // Order matters: index 1 is the material the lot recolours, and index 0 lends the colour
        // it changes to.
        renderer->materials = {first, sharedSecond};
        lot = &entity.AddComponent<MovingParking>();
        // What a run start reports to: the analytics and the boards, which show the gameplay board.
        world.CreateEntity("EventManager").AddComponent<EventManager>();
        BoardManager& boards = world.CreateEntity("BoardManager").AddComponent<BoardManager>();
        for (int i = 0; i < BoardManager::boardCount; ++i)
            boards.boards.push_back(&world.CreateEntity("board").AddComponent<BoardAnim>());
    }

    void StartRunAtTimeScaleZero() {
        game->LevelStartRun();
        // Set after the start, so that zero is the scale for the frames stepped afterwards,
        // whatever the start itself does to the clock.
        world.clock().SetTimeScale(0.0f);
    }

    float Height() const { return lot->transform().localPosition().y; }

    std::shared_ptr<engine::Material> sharedSecond = std::make_shared<engine::Material>("second");
    engine::MeshRenderer* renderer = nullptr;
    MovingParking* lot = nullptr;
};

TEST_F(MovingParkingTest, RisesAndFallsOneLegPerSecondOfRealTimeAtTimeScaleZero) {
    Step();
    lot->Init();
    StartRunAtTimeScaleZero();
    struct Sample {
        const char* name;
        int frames; // since the run started
        float height;
    };
    // A leg covers 0.049 in 60 frames, so frame 30 is at 0.0245 and frame 90, half way down, is
    // there again. The tolerance of 0.0025 is about three frames of travel.
    const Sample samples[] = {
        {"half way up", 30, 0.0245f}, {"top", 60, 0.049f},        {"half way down", 90, 0.0245f},
        {"bottom", 120, 0.0f},        {"up again", 150, 0.0245f},
    };
    int stepped = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        // Frames are counted from the start of the run, so only the difference is stepped: 30,
        // then 60 - 30 = 30 more.
        Step(s.frames - stepped);
        stepped = s.frames;
        EXPECT_NEAR(Height(), s.height, 0.0025f); // each turn-around may take a frame
        EXPECT_FLOAT_EQ(lot->transform().localPosition().x, 0.0f);
    }
}

TEST_F(MovingParkingTest, MovesOnlyOnceInitialisedAndTheRunHasStarted) {
    struct Case {
        const char* name;
        bool init;
        bool run;
        bool moves;
    };
    const Case cases[] = {
        {"neither", false, false, false},
        {"set up, no run yet", true, false, false},
        {"run on a lot its platform never set up", false, true, false},
        {"set up and running", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Entity& entity = world.CreateEntity(std::string("lot ") + c.name);
        // Two materials are needed because Init() works on the second.
        entity.AddComponent<engine::MeshRenderer>().materials = {std::make_shared<engine::Material>(),
                                                                 std::make_shared<engine::Material>()};
        MovingParking& moving = entity.AddComponent<MovingParking>();
        Step();
        if (c.init) moving.Init();
        if (c.run) game->OnGameRun.Raise();
        Step(20);
        EXPECT_EQ(entity.transform().localPosition().y > 0.0f, c.moves);
        // The component's own enabled flag goes with the motion: it stays off until a lot that was
        // set up sees the run start.
        EXPECT_EQ(moving.enabled(), c.moves);
        // The cases share one world and one event. Leaving it keeps this lot from being set off by
        // a later case's raise.
        if (c.init) game->OnGameRun.Leave(&moving, &MovingParking::HandleGameRun);
    }
}

TEST_F(MovingParkingTest, SecondMaterialShowsTheFirstColourNearTheStartOfTheWay) {
    Step();
    lot->Init();
    ASSERT_EQ(lot->myMat, renderer->materials[1]);
    EXPECT_NE(lot->myMat, sharedSecond) << "the lot changes a copy of its own";
    EXPECT_EQ(lot->c0, red);
    EXPECT_EQ(lot->c1, blue);
    StartRunAtTimeScaleZero();
    struct Sample {
        const char* name;
        int frames; // since the run started
        engine::Color color;
    };
    // Frames 6, 114 and 126 are all 6 frames from the bottom, a tenth of the way, but only the
    // last two show red: the first rise is exempt. Frame 100 is 20 / 60, a third of the way up,
    // and so still blue.
    const Sample samples[] = {
        {"first rise keeps its own colour", 6, blue}, {"past a fifth", 30, blue},
        {"falling, not yet a fifth", 100, blue},      {"falling, within a fifth", 114, red},
        {"rising, within a fifth", 126, red},         {"rising, past a fifth", 150, blue},
    };
    int stepped = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        Step(s.frames - stepped);
        stepped = s.frames;
        EXPECT_EQ(lot->myMat->color(), s.color);
    }
    // The other renderer's material must not have changed, which is why the lot works on a copy.
    EXPECT_EQ(sharedSecond->color(), blue);
}

TEST_F(MovingParkingTest, RunThatBeganBeforeTheFirstFrameIsKept) {
    // Unlike the tests above, no frame is stepped first: the lot is set up and the run raised
    // before it has started, and its start must not switch it off again. After 30 frames it should
    // be near 0.0245.
    lot->Init();
    game->OnGameRun.Raise();
    Step(30);
    EXPECT_TRUE(lot->enabled());
    EXPECT_GT(Height(), 0.02f);
}

TEST_F(MovingParkingTest, LeavesTheRunEventWhenDestroyed) {
    const int before = game->OnGameRun.Count();
    lot->Init();
    lot->Init(); // a second set-up does not join twice
    EXPECT_EQ(game->OnGameRun.Count(), before + 1);
    world.Destroy(&lot->entity());
    // The frame lets the destruction complete; a lot still joined would be called by the event
    // after it is gone.
    Step();
    EXPECT_EQ(game->OnGameRun.Count(), before);
}

} // namespace
} // namespace Tarvik
