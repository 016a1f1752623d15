#include "game/autoplay/AutoPlayer.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "game/ui/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/track/Train.h"

#include <memory>

namespace Tarvik {

namespace {

bool MayReverse(const Train& train) {
    const int type = train.trainTypeID;
    return type >= 0 && type < Train::typeCount && train.twoWays[static_cast<size_t>(type)] &&
           LevelManager::currentLevelID() >= 19;
}

// Where the side's visible pieces are now: the centres of their meshes' bounds.
template <class Pieces, class Renderers>
void ReadSide(const Pieces& pieces, const Renderers& renderers, std::vector<engine::Vector3>& out) {
    for (size_t i = 0; i < pieces.size() && i < renderers.size(); ++i) {
        const engine::Entity* piece = pieces[i].Get();
        const engine::MeshRenderer* renderer = renderers[i].Get();
        if (!piece || !renderer || !piece->activeInHierarchy()) continue;
        out.push_back(renderer->bounds().center);
    }
}

} // namespace

AutoPlayer& AutoPlayer::Install(engine::World& world) {
    return world.services().Own<AutoPlayer>(std::make_unique<AutoPlayer>());
}

void AutoPlayer::ReadTrains(const Platform& platform, float gameTime, float horizon) {
    trainCount = 0;
    for (const auto& ref : platform.trains1) {
        const Train* train = ref.Get();
        if (!train || !train->enabledTrain || !train->entity().activeInHierarchy()) continue;
        if (trainCount == trains.size()) trains.emplace_back();
        LaunchJudge::TrainView& view = trains[trainCount++];
        view.centre = train->transform().position();
        watch.Motions(*train, gameTime, horizon, view.motions);
        view.pieces.clear();
        ReadSide(train->childsA, train->meshRendsA, view.pieces);
        ReadSide(train->childsB, train->meshRendsB, view.pieces);
    }
}

bool AutoPlayer::PathIsClear(const Platform& platform, const engine::Vector3& from, const engine::Vector3& forward,
                             float speed, float gameTime, bool aimAtTrain) {
    if (speed <= 0.0f) return true;
    const float horizon =
        glm::distance(from, platform.transform().position()) / speed + 2.0f * LaunchJudge::launchLatency;
    ReadTrains(platform, gameTime, horizon);
    return judge.PathIsClear({from, forward, speed}, std::span(trains).first(trainCount), aimAtTrain);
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
    runEnd.FindScene(world);
    if (!game || !cannon || !boards || !levels) return false;
    game->OnGameWin.Join(this, &AutoPlayer::HandleWin);
    game->OnGameOver.Join(this, &AutoPlayer::HandleOver);
    game->OnGameContinue.Join(this, &AutoPlayer::HandleContinue);
    game->OnGameRestart.Join(this, &AutoPlayer::HandleRestart);
    levels->OnLevelLoadIsDone.Join(this, &AutoPlayer::HandleLoadDone);
    levels->OnLevelLoadStarts.Join(this, &AutoPlayer::HandleLoadStarts);
    return true;
}

// A win is saved as it happens, so it counts at once: the count and the save agree whenever the
// run is stopped, also while the result screen is up.
void AutoPlayer::HandleWin() {
    ++tally.levelsWon;
    winToCount = true;
    runEnd.Won(engine::World::Current().clock().realtimeSinceStartup());
}

void AutoPlayer::HandleContinue() {
    ++tally.continues;
    runEnd.Continued();
}

void AutoPlayer::HandleLoadDone() {
    runEnd.NewLevel();
    mistakes.NewLevel();
    watch.Clear();
    tally.NewLevel();
}

// A run told to win N levels ends as the next level's load begins, once the result screen was seen.
void AutoPlayer::HandleLoadStarts() {
    if (winToCount && levelsToWin > 0 && tally.levelsWon >= levelsToWin) doneAfterThisLoad = true;
    winToCount = false;
}

bool AutoPlayer::LaunchNowIsSafe(bool aimAtTrain) {
    const ScenePrefabsManager* layout = cannon->currentScenePrefabsManager.Get();
    const int chunk = LevelManager::currentLevelChunkID;
    if (!layout || chunk < 0 || chunk >= static_cast<int>(layout->levelPlatforms.size())) return false;
    const Platform* platform = layout->levelPlatforms[static_cast<size_t>(chunk)].Get();
    const engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    if (!spawn || cannon->carsQueue.empty() || !cannon->carsQueue.front()) return false;
    const engine::Vector3 from = cannon->carsQueue.front()->transform().position();
    return PathIsClear(*platform, from, spawn->forward(), cannon->carsSpeed,
                       engine::World::Current().clock().time(), aimAtTrain);
}

void AutoPlayer::Play(engine::World& world) {
    if (!FindScene(world)) return;
    tally.CountLaunches(cannon->parkedCars);
    WatchTrains(world.clock().time());
    if (doneAfterThisLoad) {
        finger.Hold(world, false);
        world.RequestQuit();
        return;
    }
    // After a win the shop waits until the count-up (and whatever it brought up) has been seen.
    const bool betweenLevels = game->gameWin && !runEnd.PressedNext() && runEnd.ResultWatched(world, *boards);
    if (meta.Play(world, betweenLevels)) return;
    if (game->gameOver && reckless) { // stays on the lost run, to be looked at
        finger.Hold(world, false);
        return;
    }
    if (game->gameOver || game->gameWin) {
        runEnd.Play(world, finger, *game, *boards, meta.Busy());
        return;
    }
    runEnd.InPlay();
    // As a player would, it waits for the menu to settle (input open; the daily bonus may come first).
    if (boards->CurrentBoardIs(BoardManager::Board::mainMenu) && game->allowTapToDrive && cannon->allowInput()) {
        // A tap: down for a frame when it is safe, then up again.
        finger.Hold(world, !finger.IsDown() && LaunchNowIsSafe());
        return;
    }
    const bool canLaunch = game->gameIsRunning && cannon->allowInput() && !game->transitionToAnotherPlatform;
    // A fresh press inside the shot interval would queue a launch for later, whatever the trains
    // do by then: press only when the launch would be at once, then hold while it stays safe.
    const double nextFrame = world.clock().timeAsDouble() + world.clock().deltaTime();
    const bool pressWouldWait = !finger.IsDown() && cannon->nextShowTime >= nextFrame;
    mistakes.Roll(LevelManager::currentLevelChunkID);
    // The trains are judged only when a press now would launch: most frames of a level it could not.
    if (!canLaunch || pressWouldWait) {
        finger.Hold(world, false);
        return;
    }
    const bool safe = LaunchNowIsSafe();
    if (!safe && mistakes.Pending() && !finger.IsDown() && !LaunchNowIsSafe(true)) {
        mistakes.Spend(); // the one careless press of this platform
        finger.Hold(world, true);
        return;
    }
    finger.Hold(world, safe || reckless);
}

} // namespace Tarvik
