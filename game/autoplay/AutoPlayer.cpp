#include "game/autoplay/AutoPlayer.h"

#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "game/core/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Platform.h"
#include "game/core/ScenePrefabsManager.h"
#include "game/track/Train.h"

#include <cmath>
#include <memory>

namespace Tarvik {

namespace {

// How close a piece may come to the car, along the car and across it: half a wagon's width
// plus half a car's length, half a wagon's length plus half a car's width, and a margin.
constexpr float clearAlong = 1.1f + 2.1f + 1.2f;
constexpr float clearAcross = 2.3f + 1.1f + 1.5f;
// The car's path is sampled every half unit, up to the rail's centre (the lot lies inside the rails).
constexpr float sampleStep = 0.5f;
// The launch happens in the next frame, and the car starts moving in it.
constexpr float launchLatency = 1.0f / 60.0f;

float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return degrees < 0.0f ? degrees + 180.0f : degrees - 180.0f;
}

float Yaw(const engine::Vector3& v) {
    return std::atan2(v.x, v.z) * 57.2957795f;
}

using PathSample = AutoPlayer::PathSample;

// The car's path sampled every half unit up to the train's centre, each sample as seen from that
// centre; every piece of the train is checked against the same samples.
void SamplePath(const engine::Vector3& centre, const engine::Vector3& from, const engine::Vector3& forward,
                float speed, std::vector<PathSample>& samples) {
    samples.clear();
    const float lookAhead = glm::distance(from, centre);
    for (float s = 0.0f; s <= lookAhead; s += sampleStep) {
        const engine::Vector3 car = from + forward * s;
        const engine::Vector3 fromCentre = car - centre;
        samples.push_back({fromCentre.x, fromCentre.z, std::hypot(fromCentre.x, fromCentre.z), s / speed + launchLatency,
                           0.0f, false});
    }
}

// Whether one piece, now at `pieceNow` and turning about `centre` in any of `motions`, comes
// within the car's clearance anywhere along the sampled path.
bool PieceHitsPath(const engine::Vector3& centre, const engine::Vector3& pieceNow,
                   const std::vector<TrainMotion>& motions, std::vector<PathSample>& samples) {
    const engine::Vector3 offset = pieceNow - centre;
    const float radius = std::hypot(offset.x, offset.z);
    const float angleNow = Yaw(offset);
    for (PathSample& sample : samples) {
        // Crossing a rail the car moves (mostly) along the radius: the along-clearance is radial.
        if (std::fabs(sample.radius - radius) > clearAlong) continue;
        if (!sample.hasAngle) {
            sample.angle = Yaw(engine::Vector3(sample.x, 0.0f, sample.z));
            sample.hasAngle = true;
        }
        for (const TrainMotion& motion : motions) {
            const float apart = WrapDegrees(angleNow + motion.Offset(sample.t) - sample.angle);
            if (std::fabs(apart) * 0.0174533f * radius < clearAcross) return true;
        }
    }
    return false;
}

template <class Pieces, class Renderers>
bool SideHitsPath(const Pieces& pieces, const Renderers& renderers, const engine::Vector3& centre,
                  const std::vector<TrainMotion>& motions, std::vector<PathSample>& samples) {
    for (size_t i = 0; i < pieces.size() && i < renderers.size(); ++i) {
        const engine::Entity* piece = pieces[i].Get();
        const engine::MeshRenderer* renderer = renderers[i].Get();
        if (!piece || !renderer || !piece->activeInHierarchy()) continue;
        if (PieceHitsPath(centre, renderer->bounds().center, motions, samples)) return true;
    }
    return false;
}

bool MayReverse(const Train& train) {
    const int type = train.trainTypeID;
    return type >= 0 && type < Train::typeCount && train.twoWays[static_cast<size_t>(type)] &&
           LevelManager::currentLevelID() >= 19;
}

} // namespace

AutoPlayer& AutoPlayer::Install(engine::World& world) {
    return world.services().Own<AutoPlayer>(std::make_unique<AutoPlayer>());
}

bool AutoPlayer::PathIsClear(const Platform& platform, const engine::Vector3& from, const engine::Vector3& forward,
                             float speed, float gameTime) {
    if (speed <= 0.0f) return true;
    const float horizon = glm::distance(from, platform.transform().position()) / speed + 2.0f * launchLatency;
    for (const auto& ref : platform.trains1) {
        const Train* train = ref.Get();
        if (!train || !train->enabledTrain || !train->entity().activeInHierarchy()) continue;
        const engine::Vector3 centre = train->transform().position();
        watch.Motions(*train, gameTime, horizon, motions);
        SamplePath(centre, from, forward, speed, pathSamples);
        if (SideHitsPath(train->childsA, train->meshRendsA, centre, motions, pathSamples) ||
            SideHitsPath(train->childsB, train->meshRendsB, centre, motions, pathSamples))
            return false;
    }
    return true;
}

// Every running train of the level is watched, so its history is known when its platform comes up.
void AutoPlayer::WatchTrains(float gameTime) {
    const ScenePrefabsManager* layout = cannon->currentScenePrefabsManager.Get();
    if (!layout) return;
    for (const auto& platform : layout->levelPlatforms) {
        if (!platform) continue;
        for (const auto& ref : platform->trains1)
            if (Train* train = ref.Get(); train && train->entity().activeInHierarchy())
                watch.Observe(*train, gameTime, MayReverse(*train));
    }
}

bool AutoPlayer::FindScene(const engine::World& world) {
    if (game && cannon && boards && levels) return true;
    game = world.FindObjectOfType<GameManager>();
    cannon = world.FindObjectOfType<CarsCannon>();
    boards = world.FindObjectOfType<BoardManager>();
    levels = world.FindObjectOfType<LevelManager>();
    if (!game || !cannon || !boards || !levels) return false;
    game->OnGameWin.Join(this, &AutoPlayer::HandleWin);
    game->OnGameOver.Join(this, &AutoPlayer::HandleOver);
    levels->OnLevelLoadIsDone.Join(this, &AutoPlayer::HandleLoadDone);
    levels->OnLevelLoadStarts.Join(this, &AutoPlayer::HandleLoadStarts);
    return true;
}

void AutoPlayer::HandleWin() {
    ++levelsWon;
    wonAt = engine::World::Current().clock().realtimeSinceStartup();
}

void AutoPlayer::HandleLoadDone() {
    askedToGoOn = false;
    watch.Clear();
    lastParkedCars = 0;
}

// The next level's number is saved as its load begins: a run told to win N levels ends there,
// so the save says where the next run starts.
void AutoPlayer::HandleLoadStarts() {
    if (levelsToWin > 0 && levelsWon >= levelsToWin) doneAfterThisLoad = true;
}

void AutoPlayer::CountLaunches() {
    // The launcher counts the cars of a level; a continue takes crashed ones off again.
    const int parked = cannon->parkedCars;
    if (parked > lastParkedCars) carsLaunched += parked - lastParkedCars;
    lastParkedCars = parked;
}

void AutoPlayer::Touch(engine::World& world, bool down) {
    touching = down;
    const engine::Screen& screen = world.screen();
    // The middle of the screen: inside the main menu's tap zone, on no button.
    world.input().ReportPointer(down, {screen.width * 0.5f, screen.height * 0.5f});
}

bool AutoPlayer::LaunchNowIsSafe() {
    const ScenePrefabsManager* layout = cannon->currentScenePrefabsManager.Get();
    const int chunk = LevelManager::currentLevelChunkID;
    if (!layout || chunk < 0 || chunk >= static_cast<int>(layout->levelPlatforms.size())) return false;
    const Platform* platform = layout->levelPlatforms[static_cast<size_t>(chunk)].Get();
    const engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    if (!spawn || cannon->carsQueue.empty() || !cannon->carsQueue.front()) return false;
    const engine::Vector3 from = cannon->carsQueue.front()->transform().position();
    return PathIsClear(*platform, from, spawn->forward(), cannon->carsSpeed,
                       engine::World::Current().clock().time());
}

void AutoPlayer::Play(engine::World& world) {
    if (!FindScene(world)) return;
    CountLaunches();
    WatchTrains(world.clock().time());
    if (doneAfterThisLoad) {
        Touch(world, false);
        world.RequestQuit();
        return;
    }
    const bool betweenLevels = game->gameWin && !askedToGoOn;
    if (meta.Play(world, betweenLevels)) return;
    if (game->gameOver || game->gameWin) {
        Touch(world, false);
        if (betweenLevels && (meta.Busy() || world.clock().realtimeSinceStartup() - wonAt < offersSeconds)) return;
        if (!askedToGoOn) {
            // What the continue popup's restart button and the result screen's button do.
            if (game->gameOver)
                game->ReloadLevelAfterGameOver(0.75f);
            else
                game->LoadNextLevel();
            askedToGoOn = true;
        }
        return;
    }
    // As a player would, it waits for the menu to settle (input open; the daily bonus may come first).
    if (boards->CurrentBoardIs(BoardManager::Board::mainMenu) && game->allowTapToDrive && cannon->allowInput()) {
        // A tap: down for a frame when it is safe, then up again.
        Touch(world, !touching && LaunchNowIsSafe());
        return;
    }
    const bool canLaunch = game->gameIsRunning && cannon->allowInput() && !game->transitionToAnotherPlatform;
    // A fresh press inside the shot interval would queue a launch for later, whatever the trains
    // do by then: press only when the launch would be at once, then hold while it stays safe.
    const float nextFrame = world.clock().time() + world.clock().deltaTime();
    const bool pressWouldWait = !touching && cannon->nextShowTime >= nextFrame;
    Touch(world, canLaunch && !pressWouldWait && LaunchNowIsSafe());
}

} // namespace Tarvik
