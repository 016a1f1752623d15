#include "tests/game/core/MainSceneWorld.h"

#include "content/MainScene.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/device/DateSource.h"
#include "engine/device/RecordingVibration.h"
#include "engine/device/Vibration.h"
#include "engine/math/QuaternionMath.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "game/scoring/CurrencyManager.h"
#include "game/track/Parking.h"
#include "game/track/Train.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

// The real main scene from start-up on, with the launcher's pool and queue.
class CarsFlowTest : public MainSceneWorld {
protected:
    explicit CarsFlowTest(int level = 0) : MainSceneWorld(level) { cannon = CarsCannon::Instance(); }

    // Start-up done (input open at 1.8 s), then a tap in the middle starts the run; that tap also
    // launches the first car.
    void StartRun() {
        StepSeconds(2.0);
        Press(540.0f, 960.0f);
        Step();
        Release();
        Step();
        ASSERT_TRUE(game->gameIsRunning);
    }
    void Hold() { Press(540.0f, 960.0f); }

    Platform& Current() { return PlatformOf(LevelManager::currentLevelChunkID); }
    Parking& Lot() { return *Current().parking; }

    // Stops every train where it stands and takes it off the track's danger list.
    void DisarmTrains() {
        for (const auto& link : Layout()->levelPlatforms)
            for (const auto& train : link->trains1)
                if (train) train->enabledTrain = false;
    }

    // The first piece of a train on the current platform: its renderer, or null.
    static engine::MeshRenderer* FirstPiece(Train& train) {
        if (!train.meshRendsA.empty() && train.meshRendsA[0]) return train.meshRendsA[0].Get();
        if (!train.meshRendsB.empty() && train.meshRendsB[0]) return train.meshRendsB[0].Get();
        return nullptr;
    }

    // Turns a train's first piece onto the current platform's road and stops it there.
    Train* ParkTrainOnTheRoad() {
        Platform& platform = Current();
        for (const auto& candidate : platform.trains1) {
            if (!candidate || !FirstPiece(*candidate)) continue;
            Train& train = *candidate;
            const engine::Vector3 centre = train.transform().position();
            const engine::Vector3 toSpawn = platform.carSpawnPoint->position() - centre;
            const engine::Vector3 toPiece = FirstPiece(train)->bounds().center - centre;
            const float turn = (std::atan2(toSpawn.x, toSpawn.z) - std::atan2(toPiece.x, toPiece.z)) * 57.29578f;
            train.SetEnabled(false); // no more turning
            train.transform().Rotate({0.0f, turn, 0.0f});
            return &train;
        }
        ADD_FAILURE() << "the platform has no train";
        return nullptr;
    }

    // A train meets the car as if it drove into it (the trains stay disarmed otherwise).
    void CrashIntoATrain(Car& car) {
        for (const auto& link : Layout()->levelPlatforms)
            for (const auto& train : link->trains1)
                if (engine::Collider* piece = train ? train->entity().GetComponentInChildren<engine::Collider>(true) : nullptr) {
                    train->enabledTrain = true;
                    car.OnCollisionEnter(*piece);
                    train->enabledTrain = false;
                    return;
                }
        ADD_FAILURE() << "the level has no train";
    }

    // The launched car sent to the lot's place at this position of the order, or null.
    Car* CarSentTo(int order) {
        const engine::Transform* place = Lot().currentParkingPlacesTrans.at(static_cast<size_t>(order)).Get();
        for (Car* car : cannon->carsBufor)
            if (car->used && car->placeTrans.Get() == place) return car;
        return nullptr;
    }

    CarsCannon* cannon = nullptr;
};

TEST_F(CarsFlowTest, StartUpShowsLoadingThenTheMenuAndOpensInput) {
    Step();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::loadingScreen));
    EXPECT_EQ(cannon->carsBufor.size(), 42u) << "the queue of 10 and the largest lot's 32 places";
    StepSeconds(1.1);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::loadingScreen));
    StepSeconds(0.15);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::mainMenu));
    StepSeconds(0.45); // 1.7 s
    EXPECT_FALSE(cannon->allowInput());
    StepSeconds(0.15);
    EXPECT_TRUE(cannon->allowInput());

    // The queue of 10 stands behind the first spawn point, 5.5 apart.
    const engine::Transform& spawn = *PlatformOf(0).carSpawnPoint;
    for (int i = 0; i < cannon->carsQueueCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(cannon->carsQueue[i], nullptr);
        const engine::Vector3 slot = spawn.position() - spawn.forward() * (5.5f * static_cast<float>(i));
        EXPECT_LT(glm::distance(cannon->carsQueue[i]->transform().position(), slot), 1e-3f);
    }
}

TEST_F(CarsFlowTest, HoldingFillsEveryLotMovesOnAndWinsLevelZero) {
    StartRun();
    DisarmTrains();
    int nextChunks = 0, wins = 0;
    levels->OnLevelNextChunk.Join([&] { ++nextChunks; });
    game->OnGameWin.Join([&] { ++wins; });
    Hold();
    for (int frame = 0; frame < 60 * 60 && !game->gameWin; ++frame) Step();
    Release();
    EXPECT_TRUE(game->gameWin);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(nextChunks, 3);
    EXPECT_EQ(LevelManager::currentLevelChunkID, 4);
    EXPECT_EQ(cannon->crashedCars, 0);
    EXPECT_EQ(cannon->parkedCars, Layout()->GetCarsAmountInAllPlatform()) << "every place of the level, once";
}

TEST_F(CarsFlowTest, ATenPlaceLotSendsSevenCarsOutAThirdOfASecondApartAndMovesTheRest) {
    FinishLoad();
    Lot().InitParking(Parking::ParkingType::_10);
    DisarmTrains();
    StartRun();
    Hold();
    std::vector<float> exits; // real time of each car's first frame on its way out
    std::vector<Car*> leaving;
    int movedAtOnce = -1;
    game->OnStartTransitToAnotherPlatform.Join([&] { movedAtOnce = 0; });
    for (int frame = 0; frame < 60 * 20 && (exits.size() < 7 || movedAtOnce <= 0); ++frame) {
        Step();
        if (movedAtOnce == 0)
            for (Car* car : cannon->carsQueue) movedAtOnce += car != nullptr;
        for (Car* car : cannon->carsBufor)
            if (car->state == Car::State::lerpRotationToExit && car->enabled() &&
                std::find(leaving.begin(), leaving.end(), car) == leaving.end()) {
                leaving.push_back(car);
                exits.push_back(world.clock().realtimeSinceStartup());
            }
    }
    Release();
    ASSERT_EQ(exits.size(), 7u);
    for (size_t i = 1; i < exits.size(); ++i) EXPECT_NEAR(exits[i] - exits[i - 1], 0.33f, 1.5f / 60.0f);
    EXPECT_EQ(movedAtOnce, 3) << "the three cars farthest out go straight into the new queue";
    StepSeconds(3.0);
    EXPECT_FALSE(game->transitionToAnotherPlatform);
    EXPECT_EQ(LevelManager::currentLevelChunkID, 1);
    for (Car* car : cannon->carsQueue) EXPECT_NE(car, nullptr) << "the new queue is full";
}

// A cleared platform brings its praise in over the gameplay, and it leaves once the cars are across.
TEST_F(CarsFlowTest, AClearedPlatformShowsItsPraiseUntilTheCarsAreAcross) {
    FinishLoad();
    Lot().InitParking(Parking::ParkingType::_10);
    DisarmTrains();
    StartRun();
    const engine::Entity& caption = cannon->wowTxtText->entity();
    EXPECT_FALSE(caption.activeInHierarchy()) << "no praise before the lot is full";
    Hold();
    for (int frame = 0; frame < 60 * 20 && !game->transitionToAnotherPlatform; ++frame) Step();
    Release();
    ASSERT_TRUE(game->transitionToAnotherPlatform);
    Step();
    EXPECT_TRUE(caption.activeInHierarchy());
    EXPECT_NE(std::find(cannon->wowTxts.begin(), cannon->wowTxts.end(), cannon->wowTxtText->text), cannon->wowTxts.end());
    StepSeconds(5.0);
    EXPECT_FALSE(game->transitionToAnotherPlatform);
    EXPECT_FALSE(caption.activeInHierarchy()) << "gone with the cars";
}

class CrashTest : public CarsFlowTest {
protected:
    // Today's daily bonus was seen already: the main menu takes the first tap.
    CrashTest() : CarsFlowTest(5) { content::SkipStartUpPopups(world); }
};

TEST_F(CrashTest, ACarDrivenIntoAnEnabledTrainEndsTheRunAndAContinueGivesThePlaceBack) {
    StepSeconds(2.0);
    Train* train = ParkTrainOnTheRoad();
    ASSERT_NE(train, nullptr);
    const int placeBefore = Lot().currentParkingOrderIndex;
    StartRun(); // the tap launches the first car, straight into the train
    StepSeconds(2.0);
    EXPECT_TRUE(game->gameOver);
    EXPECT_EQ(cannon->crashedCars, 1);
    EXPECT_EQ(cannon->GetParkedCars(), 0);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::continueGamePopup));
    EXPECT_FALSE(cannon->allowInput());
    EXPECT_EQ(Lot().currentParkingOrderIndex, placeBefore + 1);

    game->ContinueLevelAfterGameOver();
    EXPECT_EQ(Lot().currentParkingOrderIndex, placeBefore) << "the crashed car's place is handed out again";
    EXPECT_EQ(cannon->parkedCars, 0);
    EXPECT_EQ(cannon->crashedCars, 0);
    StepSeconds(0.95);
    EXPECT_FALSE(cannon->allowInput());
    StepSeconds(2.0);
    EXPECT_FALSE(cannon->allowInput()) << "the train still stands on the road";
    EXPECT_TRUE(cannon->WaitsForClearCrossing());
    train->Explode();
    Step(2);
    EXPECT_TRUE(cannon->allowInput()) << "the crossing is clear";
}

TEST_F(CrashTest, AnExplodedTrainLetsCarsThroughAndAParkedCarIgnoresTrains) {
    StepSeconds(2.0);
    Train* train = ParkTrainOnTheRoad();
    ASSERT_NE(train, nullptr);
    train->Explode();
    StartRun();
    StepSeconds(2.0);
    EXPECT_FALSE(game->gameOver);
    EXPECT_EQ(cannon->crashedCars, 0);

    // A live train reaching a parked car: the car stays parked, the run goes on.
    std::vector<Car*> parked;
    for (Car* car : cannon->carsBufor)
        if (car->waitForExit) parked.push_back(car);
    ASSERT_EQ(parked.size(), 1u);
    for (const auto& other : Current().trains1)
        if (other && other.Get() != train && FirstPiece(*other)) {
            parked[0]->transform().SetPosition(FirstPiece(*other)->bounds().center);
            break;
        }
    StepSeconds(0.2);
    EXPECT_FALSE(game->gameOver);
    EXPECT_TRUE(parked[0]->waitForExit);
}

TEST_F(CarsFlowTest, HoldingLaunchesEveryShotIntervalAndPressesWaitForIt) {
    FinishLoad();
    Lot().InitParking(Parking::ParkingType::_10);
    DisarmTrains();
    StartRun(); // one car launched by the tap
    StepSeconds(0.5);
    std::vector<float> launches;
    int last = cannon->parkedCars;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (cannon->parkedCars != last) launches.push_back(world.clock().time());
            last = cannon->parkedCars;
        }
    };
    // Two presses 0.05 s apart: the first launches at once, the second waits for the interval.
    Press(540.0f, 960.0f);
    watch(1);
    Release();
    watch(2);
    Press(540.0f, 960.0f);
    watch(1);
    Release();
    watch(20);
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_NEAR(launches[1] - launches[0], 0.15f, 1.01f / 60.0f);

    launches.clear();
    StepSeconds(0.5);
    auto& audio = static_cast<engine::RecordingAudioBackend&>(engine::AudioBackend::In(world));
    audio.Clear();
    Hold();
    watch(40);
    Release();
    Step();
    ASSERT_GE(launches.size(), 4u);
    for (size_t i = 1; i < launches.size(); ++i) {
        EXPECT_GT(launches[i] - launches[i - 1], 0.15f);
        EXPECT_LE(launches[i] - launches[i - 1], 0.15f + 1.01f / 60.0f);
    }
    // Each launch of the burst sounds 0.025 higher (the delayed launch above left it at 1.025);
    // lifting the finger sets it back to 1.
    std::vector<float> pitches;
    for (const engine::PlayedSound& sound : audio.Played())
        if (sound.clip == "shootCar") pitches.push_back(sound.pitch);
    ASSERT_EQ(pitches.size(), launches.size());
    for (size_t i = 0; i < pitches.size(); ++i) EXPECT_NEAR(pitches[i], 1.025f + 0.025f * i, 1e-5f) << i;
    EXPECT_FLOAT_EQ(cannon->shootCarPitch, 1.0f);

    // And every launch gives one short pulse while vibration is on.
    const auto& pulses = static_cast<engine::RecordingVibration&>(engine::Vibration::In(world)).Pulses();
    EXPECT_GE(pulses.size(), launches.size());
}

// A browser tab or an idle phone can stay open for weeks: the cadence of a held touch must not
// quantise with the game time's size.
TEST_F(CarsFlowTest, HoldingKeepsTheShotIntervalAfterWeeksOfPlay) {
    FinishLoad();
    Lot().InitParking(Parking::ParkingType::_10);
    DisarmTrains();
    StartRun();
    for (const double days : {49.0, 200.0}) {
        // One long frame that the clock does not clamp, as if the game had run all that time.
        const double before = world.clock().maximumDeltaTime;
        world.clock().maximumDeltaTime = 1e9;
        world.Step(days * 86400.0 - world.clock().timeAsDouble());
        world.clock().maximumDeltaTime = before;
        Step();
        Lot().InitParking(Parking::ParkingType::_10);
        const int start = cannon->parkedCars;
        Hold();
        StepSeconds(0.95);
        Release();
        Step();
        // 0.95 s at 60 frames a second: a launch at once, then one every 10 frames (0.15 s is 9 frames
        // and the next one launches), six in all; rounded to a float of the day's size, one or two.
        EXPECT_EQ(cannon->parkedCars - start, 6) << days << " days";
        StepSeconds(0.5);
    }
}

TEST_F(CarsFlowTest, TheSecondLaunchOnATwoPlaceLotClosesInputUntilTheTransitEnds) {
    StartRun(); // first of the two places
    DisarmTrains();
    StepSeconds(0.3);
    EXPECT_TRUE(cannon->allowInput());
    Hold();
    Step();
    Release();
    Step();
    EXPECT_FALSE(cannon->allowInput());
    EXPECT_EQ(cannon->parkedCars, 2);
    Hold();
    StepSeconds(0.5);
    EXPECT_EQ(cannon->parkedCars, 2) << "no third car on a full lot";
    Release();
}

// The scene's pool holds the queue and the largest lot: the queue stays full to the last launch.
TEST_F(CarsFlowTest, AThirtyTwoPlaceLotFillsWithTheQueueFullThroughout) {
    FinishLoad();
    Lot().InitParking(Parking::ParkingType::_32MAX);
    DisarmTrains();
    StartRun();
    engine::LogCapture capture;
    Hold();
    bool queueFull = true; // up to the last launch (the exit then moves cars on)
    for (int frame = 0; frame < 60 * 12 && !game->transitionToAnotherPlatform; ++frame) {
        const bool launching = cannon->parkedCars < 32;
        Step();
        const auto& queue = cannon->carsQueue;
        if (launching) queueFull = queueFull && std::count(queue.begin(), queue.end(), nullptr) == 0;
    }
    Release();
    EXPECT_TRUE(game->transitionToAnotherPlatform) << "every place was filled";
    EXPECT_EQ(cannon->parkedCars, 32);
    EXPECT_TRUE(queueFull);
    EXPECT_EQ(capture.CountErrors(), 0);
}

// A pool of 32 is short for a queue of 10 and 32 places.
TEST_F(CarsFlowTest, AThirtyTwoPlaceLotRunsTheQueueDryWithoutEmptyLaunches) {
    cannon->buforLength = 32;
    FinishLoad();
    Lot().InitParking(Parking::ParkingType::_32MAX);
    DisarmTrains();
    StartRun();
    engine::LogCapture capture;
    Hold();
    for (int frame = 0; frame < 60 * 12 && !game->transitionToAnotherPlatform; ++frame) Step();
    Release();
    EXPECT_TRUE(game->transitionToAnotherPlatform) << "every place was filled";
    EXPECT_EQ(cannon->parkedCars, 32);
    EXPECT_TRUE(capture.ContainsError("[Kelvo] GetCarNotQueued ::: BŁĄD: All cars in bufor are in queue?!"))
        << "32 places and a queue of 10 need more than 32 cars";
    EXPECT_EQ(capture.CountErrors(), 1) << "one error line per platform however often the pool runs dry";
    StepSeconds(4.0);
    EXPECT_TRUE(capture.AnyContaining(" times on this platform)")) << "the count comes when the platform ends";
    EXPECT_FALSE(game->gameOver);
    EXPECT_EQ(LevelManager::currentLevelChunkID, 1);
    for (Car* car : cannon->carsQueue) EXPECT_NE(car, nullptr);
}

// A crash while the pool is spent frees the crashed car while slots of the queue stand empty: it
// has to join the queue where the next launches reach it, or the lot is never filled.
TEST_F(CarsFlowTest, AContinueAfterACrashOnAQueueRunDryStillFillsTheLot) {
    cannon->buforLength = 32;
    FinishLoad();
    Lot().InitParking(Parking::ParkingType::_32MAX);
    DisarmTrains();
    StartRun();
    engine::LogCapture log;
    Hold();
    const auto queueIsShort = [&] { return std::count(cannon->carsQueue.begin(), cannon->carsQueue.end(), nullptr) >= 3; };
    for (int frame = 0; frame < 60 * 12 && !queueIsShort(); ++frame) Step();
    Release();
    Step();
    ASSERT_TRUE(queueIsShort());
    // The car launched last is still on its way: it meets an armed train.
    Car* driving = nullptr;
    for (Car* car : cannon->carsBufor)
        if (car->used && car->state == Car::State::forward) driving = car;
    ASSERT_NE(driving, nullptr);
    Train* train = nullptr;
    engine::Collider* piece = nullptr;
    for (const auto& link : Layout()->levelPlatforms)
        for (const auto& candidate : link->trains1)
            if (!piece && candidate && (piece = candidate->entity().GetComponentInChildren<engine::Collider>(true)))
                train = candidate.Get();
    ASSERT_NE(piece, nullptr);
    train->enabledTrain = true;
    driving->OnCollisionEnter(*piece);
    train->enabledTrain = false;
    ASSERT_TRUE(game->gameOver);
    ASSERT_EQ(cannon->crashedCars, 1);

    game->ContinueLevelAfterGameOver();
    StepSeconds(1.1); // the input delay
    ASSERT_TRUE(cannon->allowInput());
    Hold();
    for (int frame = 0; frame < 60 * 12 && !game->transitionToAnotherPlatform; ++frame) Step();
    Release();
    EXPECT_TRUE(game->transitionToAnotherPlatform) << "every place was filled after the continue";
    EXPECT_EQ(cannon->parkedCars, 32);
    EXPECT_TRUE(log.ContainsError("[Kelvo] GetCarNotQueued ::: BŁĄD: All cars in bufor are in queue?!"))
        << "the queue ran dry: 32 places are more than the pool holds";
}

// A held finger launches a burst; the second of three cars crashes while the third drives on. The
// continue must give back the second car's place, not the third's, or two cars share a place.
TEST_F(CarsFlowTest, AContinueAfterTheSecondOfABurstCrashedLeavesOneCarInEveryPlace) {
    FinishLoad();
    Lot().InitParking(Parking::ParkingType::_6);
    DisarmTrains();
    StartRun(); // the tap launches the first car
    Hold();
    for (int frame = 0; frame < 60 && cannon->parkedCars < 3; ++frame) Step();
    Release();
    Step();
    ASSERT_EQ(cannon->parkedCars, 3);
    Car* second = CarSentTo(1);
    ASSERT_NE(second, nullptr);
    const engine::Transform* secondPlace = second->placeTrans.Get();
    ASSERT_EQ(second->state, Car::State::forward) << "still on its way";
    CrashIntoATrain(*second);
    ASSERT_TRUE(game->gameOver);
    const int inPlaceAtTheCrash = cannon->GetCarsInPlace();
    EXPECT_LE(inPlaceAtTheCrash, 1) << "neither the crashed car nor the one still driving is progress";
    StepSeconds(2.0); // the first and third cars park
    EXPECT_EQ(cannon->GetCarsInPlace(), 2);

    game->ContinueLevelAfterGameOver();
    EXPECT_EQ(cannon->GetCarsInPlace(), 2) << "the popup's figure does not drop across a continue";
    EXPECT_EQ(Lot().GetTargetParkingPlaceTrans(), secondPlace) << "the crashed car's place is the next one handed out";
    StepSeconds(1.1); // the input delay
    Hold();
    for (int frame = 0; frame < 60 * 5 && Lot().GetTargetParkingPlaceTrans(); ++frame) Step();
    Release();
    ASSERT_EQ(Lot().GetTargetParkingPlaceTrans(), nullptr) << "every place handed out";
    for (const auto& place : Lot().currentParkingPlacesTrans) {
        const long cars = std::count_if(cannon->carsBufor.begin(), cannon->carsBufor.end(),
                                        [&](const Car* car) { return car->used && car->placeTrans == place; });
        EXPECT_EQ(cars, 1) << place->entity().name();
    }
    for (int frame = 0; frame < 60 * 5 && !game->transitionToAnotherPlatform; ++frame) Step();
    EXPECT_TRUE(game->transitionToAnotherPlatform) << "the car of the last place parked";
}

// After a continue the finger that was down at the crash launches nothing, however long it stays
// down: the player sees the trains first and presses again. The run's tallies are those it had.
TEST_F(CarsFlowTest, AfterAContinueOnlyANewPressLaunchesAndTheRunKeepsItsTallies) {
    FinishLoad();
    Lot().InitParking(Parking::ParkingType::_10);
    DisarmTrains();
    StartRun();
    Hold();
    Step();
    CurrencyManager* currency = CurrencyManager::Instance();
    currency->AddCoin(5, true);
    currency->AddNearMiss(2);
    ASSERT_EQ(LevelManager::currentLevelChunkID, 0);
    Car* driving = CarSentTo(cannon->parkedCars - 1);
    ASSERT_NE(driving, nullptr);
    CrashIntoATrain(*driving);
    ASSERT_TRUE(game->gameOver);
    StepSeconds(1.0);
    const int coins = currency->currentCoins, misses = currency->currentMisses;
    ASSERT_GE(coins, 5);

    game->ContinueLevelAfterGameOver(); // the finger is still down
    const int launched = cannon->parkedCars;
    EXPECT_EQ(currency->currentCoins, coins) << "a continued run is the same run";
    EXPECT_EQ(currency->currentMisses, misses);
    StepSeconds(3.0);
    EXPECT_TRUE(cannon->allowInput());
    EXPECT_EQ(cannon->parkedCars, launched) << "the held finger launched nothing";

    Release();
    Step();
    Hold();
    Step();
    EXPECT_EQ(cannon->parkedCars, launched + 1) << "a new press launches";
    StepSeconds(0.2);
    EXPECT_EQ(cannon->parkedCars, launched + 2) << "and holding it goes on launching";
    Release();
}

} // namespace
} // namespace Tarvik::testing

namespace Tarvik::testing {
namespace {

// A second press inside the shot interval waits for its launch; the first car crashes before it
// comes. The waiting launch must not run behind the popup (on the lot's last place it would move
// the lost run on to the next platform), and after a continue the level is still winnable.
struct WaitingLaunchCase {
    Parking::ParkingType lot;
    int chunk;
};

class WaitingLaunchAtACrashTest : public CarsFlowTest, public ::testing::WithParamInterface<WaitingLaunchCase> {
protected:
    // Holds until the run stands on `chunk` with input open again.
    void DriveTo(int chunk) {
        Hold();
        for (int frame = 0; frame < 60 * 60 && LevelManager::currentLevelChunkID < chunk; ++frame) Step();
        Release();
        for (int frame = 0; frame < 60 * 10 && !(cannon->allowInput() && !game->transitionToAnotherPlatform); ++frame)
            Step();
        ASSERT_EQ(LevelManager::currentLevelChunkID, chunk);
        ASSERT_TRUE(cannon->allowInput());
    }
};

TEST_P(WaitingLaunchAtACrashTest, NoLaunchBehindThePopupAndTheLevelIsWonAfterAContinue) {
    const WaitingLaunchCase param = GetParam();
    FinishLoad();
    DisarmTrains();
    StartRun(); // the tap launches a car onto chunk 0's own lot
    if (param.chunk > 0) DriveTo(param.chunk);
    StepSeconds(0.3);
    Lot().InitParking(param.lot);
    const int launched = cannon->parkedCars;

    Hold();
    Step();
    Release();
    Step();
    ASSERT_EQ(cannon->parkedCars, launched + 1);
    Hold(); // within the shot interval: this launch waits
    Step();
    Release();
    Step();
    ASSERT_EQ(cannon->parkedCars, launched + 1);
    Car* first = CarSentTo(0);
    ASSERT_NE(first, nullptr);
    CrashIntoATrain(*first);
    ASSERT_TRUE(game->gameOver);

    StepSeconds(3.0);
    EXPECT_EQ(cannon->parkedCars, launched + 1) << "no launch behind the popup";
    EXPECT_EQ(LevelManager::currentLevelChunkID, param.chunk);
    EXPECT_FALSE(game->transitionToAnotherPlatform);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::continueGamePopup));

    engine::LogCapture log;
    game->ContinueLevelAfterGameOver();
    for (int frame = 0; frame < 60 * 5 && !cannon->allowInput(); ++frame) Step();
    Hold();
    for (int frame = 0; frame < 60 * 90 && !game->gameWin; ++frame) Step();
    Release();
    EXPECT_TRUE(game->gameWin);
    EXPECT_FALSE(log.AnyContaining("no platform for this chunk"));
}

INSTANTIATE_TEST_SUITE_P(Lots, WaitingLaunchAtACrashTest,
                         ::testing::Values(WaitingLaunchCase{Parking::ParkingType::_10, 0},
                                           WaitingLaunchCase{Parking::ParkingType::_2, 0},
                                           WaitingLaunchCase{Parking::ParkingType::_2, 3}));

} // namespace
} // namespace Tarvik::testing

namespace Tarvik::testing {
namespace {

// The continue comes with a train about to cross the road: its first piece reaches the road this
// many seconds after the continue, around the moment the input delay ends. Input opens only once
// the crossing is clear, and a press at that moment crosses.
class ContinueIntoAClearCrossingTest : public CrashTest, public ::testing::WithParamInterface<float> {};

TEST_P(ContinueIntoAClearCrossingTest, TheFirstLaunchAfterAContinueCrosses) {
    StepSeconds(2.0);
    // The menu takes the tap only while the first barrier is green; the tap launches a car.
    for (int frame = 0; frame < 60 * 20 && !game->gameIsRunning; frame += 2) {
        Hold();
        Step();
        Release();
        Step();
    }
    ASSERT_TRUE(game->gameIsRunning);
    Car* first = CarSentTo(0);
    ASSERT_NE(first, nullptr);
    engine::Collider* piece = nullptr;
    for (const auto& train : Current().trains1)
        if (!piece && train) piece = train->entity().GetComponentInChildren<engine::Collider>(true);
    ASSERT_NE(piece, nullptr);
    first->OnCollisionEnter(*piece);
    ASSERT_TRUE(game->gameOver);
    StepSeconds(2.0); // the popup; the video

    // One train turned so that its first piece meets the road GetParam() seconds from now.
    Train* danger = nullptr;
    for (const auto& candidate : Current().trains1)
        if (!danger && candidate && candidate->enabledTrain && FirstPiece(*candidate)) danger = candidate.Get();
    ASSERT_NE(danger, nullptr);
    const engine::Vector3 centre = danger->transform().position();
    const engine::Vector3 toSpawn = Current().carSpawnPoint->position() - centre;
    const engine::Vector3 toPiece = FirstPiece(*danger)->bounds().center - centre;
    const float onRoad = (std::atan2(toSpawn.x, toSpawn.z) - std::atan2(toPiece.x, toPiece.z)) * 57.29578f;
    danger->transform().Rotate({0.0f, onRoad - danger->speed * GetParam(), 0.0f});

    game->ContinueLevelAfterGameOver();
    StepSeconds(1.05);
    EXPECT_TRUE(cannon->WaitsForClearCrossing()) << "the train is at the crossing as the input delay ends";
    int frames = 0;
    for (; frames < 60 * 30 && !cannon->allowInput(); ++frames) Step();
    ASSERT_TRUE(cannon->allowInput());
    const int launched = cannon->parkedCars;
    Hold();
    Step();
    Release();
    ASSERT_EQ(cannon->parkedCars, launched + 1);
    StepSeconds(3.0);
    EXPECT_FALSE(game->gameOver) << "the first car after the continue met a train";
}

INSTANTIATE_TEST_SUITE_P(TrainsAtTheContinue, ContinueIntoAClearCrossingTest,
                         ::testing::Values(1.0f, 1.2f, 1.5f, 1.9f));

} // namespace
} // namespace Tarvik::testing
