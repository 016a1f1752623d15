#include "tests/game/core/MainSceneWorld.h"

#include "engine/math/QuaternionMath.h"
#include "engine/render/RenderSettings.h"
#include "game/camera/FallingBallCamera.h"
#include "game/cars/CarsCannon.h"
#include "game/cars/Car.h"
#include "game/track/Parking.h"
#include "game/track/Szlaban.h"
#include "game/track/Train.h"
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Camera.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace Tarvik::testing {
namespace {

using State = FallingBallCamera::State;

class FallingBallCameraTest : public MainSceneWorld {
protected:
    FallingBallCameraTest() { camera = world.FindObjectOfType<FallingBallCamera>(); }

    engine::Vector3 Position() const { return camera->transform().position(); }
    engine::Vector3 Goal(State state, int chunk) {
        return PlatformOf(chunk).transform().TransformPoint(camera->deltaPos[static_cast<size_t>(state)]);
    }
    void StartRun() {
        StepSeconds(2.0);
        for (const auto& link : Layout()->levelPlatforms)
            for (const auto& train : link->trains1)
                if (train) train->enabledTrain = false;
        Press(540.0f, 960.0f);
        Step();
        Release();
        Step();
    }

    FallingBallCamera* camera = nullptr;
};

TEST_F(FallingBallCameraTest, FollowsTheFirstPlatformInTheMenuThenInPlay) {
    FinishLoad();
    EXPECT_EQ(camera->state, State::mainMenu);
    EXPECT_EQ(camera->targetTrans.Get(), &PlatformOf(0).transform());
    StepSeconds(3.0); // a rate of 2 a second leaves well under a thousandth of the way
    EXPECT_LT(glm::distance(Position(), Goal(State::mainMenu, 0)), 0.5f);

    StartRun();
    EXPECT_EQ(camera->state, State::gamePlay);
    StepSeconds(3.0);
    EXPECT_LT(glm::distance(Position(), Goal(State::gamePlay, 0)), 0.5f);
    const engine::Quaternion goal =
        PlatformOf(0).transform().rotation() * engine::QuaternionMath::Euler(camera->deltaRot[1]);
    EXPECT_LT(engine::QuaternionMath::Angle(camera->transform().rotation(), goal), 0.5f);
}

TEST_F(FallingBallCameraTest, ATransitHoldsAGlidesToTheNextPlatformAndFreezesAtSevenSeconds) {
    StartRun();
    StepSeconds(2.0);
    bool started = false;
    game->OnStartTransitToAnotherPlatform.Join([&] { started = true; });
    Press(540.0f, 960.0f); // level 0's first lot has two places: the held finger fills it
    for (int i = 0; i < 600 && !started; ++i) Step();
    Release();
    ASSERT_TRUE(started);
    EXPECT_EQ(camera->state, State::transitToNextChunk);
    EXPECT_EQ(camera->targetTrans.Get(), &PlatformOf(1).transform());

    const float transitStart = world.clock().realtimeSinceStartup();
    const engine::Vector3 held = Position();
    StepSeconds(0.95);
    EXPECT_EQ(Position(), held) << "the camera holds still for the first second";
    StepSeconds(0.3);
    EXPECT_GT(glm::distance(Position(), held), 1.0f) << "then it glides";

    for (int i = 0; i < 600 && game->transitionToAnotherPlatform; ++i) Step();
    EXPECT_EQ(camera->state, State::gamePlay) << "the transit ended on the new platform";
    EXPECT_EQ(camera->targetTrans.Get(), &PlatformOf(1).transform());
    while (world.clock().realtimeSinceStartup() < transitStart + 7.1f) Step(); // past the 1 s hold + 6 s glide
    const engine::Vector3 frozen = Position();
    StepSeconds(1.0);
    EXPECT_EQ(Position(), frozen) << "after the glide the camera stays put";
    EXPECT_FALSE(camera->SET_POS);

    game->GameOver(); // a lost run moves it again, towards the game-over pose
    StepSeconds(3.0);
    EXPECT_LT(glm::distance(Position(), Goal(State::gameOver, 1)), 0.5f);
}

TEST_F(FallingBallCameraTest, AWinClimbsToTheTopViewOnceAndSetsTheWinFog) {
    StartRun();
    game->GameWin();
    StepSeconds(0.7);
    EXPECT_NE(camera->state, State::gameWin) << "0.75 s after the win";
    StepSeconds(0.1);
    EXPECT_EQ(camera->state, State::gameWin);
    const engine::Vector3 target = camera->gameWinTargetPos;
    EXPECT_FLOAT_EQ(target.y, 360.0f);
    const engine::Vector3 centre = Layout()->GetSceneCenterPos();
    EXPECT_FLOAT_EQ(target.x, centre.x);
    EXPECT_FLOAT_EQ(target.z, centre.z);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Of(world).fogEndDistance, camera->fogEndGameWin);
    EXPECT_FALSE(PlatformOf(0).roadIn->activeSelf());

    game->OnGameWin.Raise(); // a second win event changes nothing
    StepSeconds(10.0);
    EXPECT_EQ(camera->gameWinTargetPos, target);
    EXPECT_LT(glm::distance(Position(), target), 0.5f);
    EXPECT_NEAR(engine::QuaternionMath::EulerAngles(camera->transform().rotation()).x, 90.0f, 0.5f);
}

TEST_F(FallingBallCameraTest, ARateOfOneFrameOrMoreJumpsStraightToTheGoal) {
    FinishLoad();
    camera->stateSpeed[static_cast<size_t>(State::mainMenu)] = 60.0f; // rate x dt = 1
    Step();
    EXPECT_LT(glm::distance(Position(), Goal(State::mainMenu, 0)), 1e-3f);
}

// On every screen shape the outer rail's extreme points project inside the view, and the platform
// is not left small in the middle on phone shapes: it reaches as close to the screen's edges as at
// 9:16. On wider shapes it gives way to the road in front of it (the queue and the barrier's light
// must be seen too), so there it is only kept from shrinking to a spot.
TEST_F(FallingBallCameraTest, TheOuterRailStaysInViewAtEveryScreenShape) {
    struct Shape {
        const char* name;
        int width, height;
    };
    const Shape shapes[] = {{"9:16", 1080, 1920}, {"19.5:9", 1080, 2340}, {"20:9", 1080, 2400},
                            {"3:4", 1536, 2048},  {"1:1", 1200, 1200},    {"16:9", 1920, 1080}};
    StartRun();
    auto* view = camera->entity().GetComponent<engine::Camera>();
    const float outer = 34.0f; // the outermost rail's radius
    float referenceReach = 0.0f;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        world.screen() = {shape.width, shape.height};
        StepSeconds(3.0);
        float reach = 0.0f; // 1 at the screen's edge
        for (int i = 0; i < 16; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / 16.0f;
            const engine::Vector3 rail =
                PlatformOf(0).transform().TransformPoint({outer * std::cos(angle), 0.0f, outer * std::sin(angle)});
            const engine::Vector3 at = view->WorldToScreenPoint(rail);
            EXPECT_GT(at.z, 0.0f) << "in front of the camera, point " << i;
            EXPECT_GE(at.x, 0.0f) << i;
            EXPECT_LE(at.x, static_cast<float>(shape.width)) << i;
            EXPECT_GE(at.y, 0.0f) << i;
            EXPECT_LE(at.y, static_cast<float>(shape.height)) << i;
            reach = std::max({reach, std::fabs(2.0f * at.x / static_cast<float>(shape.width) - 1.0f),
                              std::fabs(2.0f * at.y / static_cast<float>(shape.height) - 1.0f)});
        }
        if (referenceReach == 0.0f) referenceReach = reach;
        const bool phone = shape.height * 9 >= shape.width * 16;
        EXPECT_GT(reach, (phone ? 0.9f : 0.4f) * referenceReach) << "as large as at 9:16 on its tighter side";
    }
}

// What the player acts on stays on every screen shape, portrait or landscape: the front car of the
// queue, the barrier's light and the lot project inside the screen, above the banner's band at the
// bottom and below the level's progress bar at the top.
TEST_F(FallingBallCameraTest, TheQueueTheBarrierLightAndTheLotStayInViewAtEveryScreenShape) {
    struct Shape {
        const char* name;
        int width, height;
    };
    const Shape shapes[] = {{"9:16", 1080, 1920}, {"540x1200", 540, 1200}, {"20:9", 1080, 2400},
                            {"1:1", 1200, 1200},  {"16:9", 1920, 1080},    {"844x390", 844, 390}};
    StartRun();
    auto* view = camera->entity().GetComponent<engine::Camera>();
    CarsCannon* cannon = CarsCannon::Instance();
    Platform& platform = PlatformOf(0);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        world.screen() = {shape.width, shape.height};
        StepSeconds(3.0);
        const float height = static_cast<float>(shape.height);
        const struct {
            const char* what;
            engine::Vector3 where;
        } points[] = {
            {"front car", cannon->carsQueue.front()->transform().position()},
            {"barrier light", platform.szlaban->glowGreen->transform().position()},
            {"lot", platform.parking->transform().position()},
        };
        for (const auto& point : points) {
            const engine::Vector3 at = view->WorldToScreenPoint(point.where); // y from the bottom
            EXPECT_GT(at.z, 0.0f) << point.what;
            EXPECT_GE(at.x, 0.0f) << point.what;
            EXPECT_LE(at.x, static_cast<float>(shape.width)) << point.what;
            EXPECT_GE(at.y, camera->bottomReserve * height) << point.what << " under the banner";
            EXPECT_LE(at.y, (1.0f - camera->topReserve) * height) << point.what << " under the progress bar";
        }
    }
}

} // namespace
} // namespace Tarvik::testing
