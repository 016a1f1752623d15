// The exit of parked cars and the move to the next platform: the launcher's other half.
#include "engine/core/World.h"
#include "engine/math/VectorMath.h"
#include "engine/random/Random.h"
#include "engine/ui/Text.h"
#include "game/cars/Car.h"
#include "game/cars/CarOrganizer.h"
#include "game/cars/CarsCannon.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/scoring/CoinsController.h"
#include "game/scoring/PlatformParticles.h"
#include "game/track/Szlaban.h"

#include <limits>

namespace Tarvik {

namespace {

// This many of the parked cars drive to the exit themselves; the rest are moved over.
constexpr int carsDrivingOut = 7;

} // namespace

// Runs the whole handover once a platform is cleared: it opens the transit, raises the praise,
// empties the queue and leaves the timed part to ExitCarsCor. Leaving the car's OnCarPark first
// means a later park of that car no longer reaches this object.
void CarsCannon::ExitAllCars(Car& car) {
    car.OnCarPark.LeaveAll(this);
    const int chunk = LevelManager::currentLevelChunkID;
    const ScenePrefabsManager* layout = currentScenePrefabsManager.Get();
    const int platforms = layout ? static_cast<int>(layout->levelPlatforms.size()) : 0;
    // Platforms are switched on two ahead. With four platforms, clearing chunk 1 enables chunk 3
    // and clearing chunk 2 enables nothing. A missing layout counts as zero platforms, so this
    // step is skipped.
    if (chunk + 2 < platforms) {
        if (Platform* ahead = PlatformAt(chunk + 2)) ahead->EnableObjects();
        if (CoinsController* coins = CoinsController::Instance()) coins->EnableCoins(chunk + 2);
    }
    if (GameManager* game = GameManager::Instance()) game->StartTransitToAnotherPlatform();

    Platform* cleared = PlatformAt(chunk);
    if (cleared && !cleared->IsLastChunk()) {
        if (cleared->platformParticles) cleared->platformParticles->ShowParticles();
        if (engine::Text* caption = wowTxtText.Get())
            caption->text = wowTxts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(wowTxts.size())))];
        OnPraise.Raise();
    }
    // The queue must be empty before the coroutine hands cars over, because AddToNextQueue ignores
    // a car that is still queued and needs null slots to fill.
    ClearCarsQueue();
    StartRoutine(ExitCarsCor());
}

// Moves the chunk number on, sends the waiting cars over one by one, then closes the transit after
// a minimum time. Time is real time, so a changed game time scale does not stretch it.
engine::Routine CarsCannon::ExitCarsCor() {
    const float start = world().clock().realtimeSinceStartup();
    const ScenePrefabsManager* layout = currentScenePrefabsManager.Get();
    const int platforms = layout ? static_cast<int>(layout->levelPlatforms.size()) : 0;
    if (LevelManager::currentLevelChunkID + 1 >= platforms) {
        SwitchToNextChunk(); // past the last platform: the level is won
    } else {
        // Both platforms are looked up before SwitchToNextChunk, since the lookups count from the
        // current chunk. The points are held as Ref because the coroutine sleeps between cars.
        Platform* cleared = PlatformAt(LevelManager::currentLevelChunkID);
        Platform* next = PlatformAt(LevelManager::currentLevelChunkID + 1);
        engine::Ref<engine::Transform> exitPoint =
            cleared && cleared->carOrganizer ? &cleared->carOrganizer->Trans() : nullptr;
        engine::Ref<engine::Transform> nextSpawn = next ? next->carSpawnPoint.Get() : nullptr;
        SwitchToNextChunk();
        Platform* current = PlatformAt(LevelManager::currentLevelChunkID);
        // Read after the switch, so cars nearest the new platform's organizer leave first.
        const engine::Vector3 gather = current && current->carOrganizer ? current->carOrganizer->Trans().position()
                                                                         : engine::Vector3{0.0f};
        // Ends only when no pooled car has waitForExit set, so both branches must leave that flag
        // cleared on the car they handle.
        for (int handled = 0;; ++handled) {
            Car* car = GetClosestCarWaitingForExit(gather);
            if (!car) break;
            if (handled < carsDrivingOut && exitPoint) {
                car->GoToExit(*exitPoint, nextSpawn.Get());
                co_await engine::WaitForSecondsRealtime(exitCarsInterval);
            } else {
                // From the eighth car on, or without an exit point, cars are queued at once with
                // no wait between them.
                car->Disable(true);
                AddToNextQueue(*car, LevelManager::currentLevelChunkID);
            }
        }
    }
    const float elapsed = world().clock().realtimeSinceStartup() - start;
    // Pads the exit to maxEndTransitDelay. Three driving cars take about 0.99 s, leaving 0.51 of
    // the default 1.5; seven take about 2.31 s, so the remainder is negative.
    co_await engine::WaitForSecondsRealtime(maxEndTransitDelay - elapsed);

    GameManager* game = GameManager::Instance();
    if (game) game->EndTransitToAnotherPlatform();
    const int chunk = LevelManager::currentLevelChunkID;
    if (chunk > 0)
        if (Platform* behind = PlatformAt(chunk - 1)) {
            behind->DisableObjects();
            if (behind->platformParticles) behind->platformParticles->entity().SetActive(false);
        }
    if (chunk > 0)
        if (CoinsController* coins = CoinsController::Instance()) coins->DisableCoins(chunk - 1);
    if (game && !game->gameWin) FillQueueIfNeed();
    if (chunk <= 3) {
        inputAllowed = true;
        // A button already held down opens the barrier here, without waiting for another press.
        if (world().input().GetMouseButton(0))
            if (Szlaban* barrier = CurrentSzlaban()) barrier->Open();
    }
    OnPraiseOver.Raise();
}

void CarsCannon::SwitchToNextChunk() {
    if (LevelManager* levels = LevelManager::Instance()) levels->NextChunk();
}

// Linear search of the pool; null when no car waits. On equal distances the earlier car wins.
// Entries are used unchecked, so the pool must hold no null.
Car* CarsCannon::GetClosestCarWaitingForExit(const engine::Vector3& pos) const {
    Car* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < buforLength && i < static_cast<int>(carsBufor.size()); ++i) {
        Car* car = carsBufor[static_cast<size_t>(i)];
        if (!car->waitForExit) continue;
        const float d = engine::VectorMath::Distance(car->transform().position(), pos);
        if (d < best) {
            best = d;
            closest = car;
        }
    }
    return closest;
}

// Resets length and contents together. Only the pointers are dropped; the cars stay in carsBufor.
void CarsCannon::ClearCarsQueue() {
    carsQueue.assign(static_cast<size_t>(carsQueueCount), nullptr);
}

// Takes the first free slot: with slots 0 and 1 taken, the car gets index 2. A repeated call for a
// queued car changes nothing, and a car that finds no slot or no spawn point is disabled.
void CarsCannon::AddToNextQueue(Car& car, [[maybe_unused]] int chunkID) {
    if (IsInQueue(car)) return;
    auto slot = std::find(carsQueue.begin(), carsQueue.end(), nullptr);
    if (slot == carsQueue.end()) {
        car.Disable(true);
        return;
    }
    // The queue is the current platform's. A car handed over late (its platform's transit
    // long over, the cars already gone on) would otherwise stand in this queue at an older
    // platform's slot and be launched from there: it glides to this platform's slot instead.
    const int queueChunk = LevelManager::currentLevelChunkID;
    Platform* platform = PlatformAt(queueChunk);
    engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    if (!spawn) {
        car.Disable(true);
        return;
    }
    *slot = &car;
    const int index = static_cast<int>(slot - carsQueue.begin());
    car.SetInQueue(QueueSlotPosition(*spawn, index), spawn->rotation(), index, false, false);
}

// Fills only the null slots, from the front, and leaves queued cars where they are. If the pool
// runs dry, the remaining slots stay null.
void CarsCannon::FillQueueIfNeed() {
    Platform* platform = PlatformAt(LevelManager::currentLevelChunkID);
    engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    if (!spawn) return;
    // Added cars are placed beyond the last slot first: with ten slots, 0 to 9, that is position
    // 11.
    const engine::Vector3 behindQueue = QueueSlotPosition(*spawn, carsQueueCount + 1);
    for (int i = 0; i < static_cast<int>(carsQueue.size()); ++i) {
        if (carsQueue[static_cast<size_t>(i)]) continue;
        Car* car = GetCarNotQueuedAndNotUsed();
        if (!car) return;
        car->transform().SetPosition(behindQueue);
        carsQueue[static_cast<size_t>(i)] = car;
        car->SetInQueue(QueueSlotPosition(*spawn, i), spawn->rotation(), i, false, false);
    }
}

} // namespace Tarvik
