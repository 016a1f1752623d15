#include "game/cars/CarsCannon.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/ui/Text.h"
#include "game/cars/Car.h"
#include "game/cars/CarOrganizer.h"
#include "game/cars/Skidmarks.h"
#include "game/core/BoardSwitch.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/ComboController.h"
#include "game/scoring/PlatformParticles.h"
#include "game/track/Parking.h"
#include "game/track/Szlaban.h"
#include "game/meta/DailyBonusManager.h"
#include "game/meta/ShopManager.h"

#include <algorithm>
#include <limits>

namespace Tarvik {

using Board = BoardSwitch::Board;

CarsCannon* CarsCannon::Instance() {
    static engine::Ref<CarsCannon> cache;
    return FindInstance(cache, "CarsCannon");
}

void CarsCannon::Start() { StartRoutine(StartUpCor()); }

// The count of the current platform is logged before the component goes away, and the event
// handlers bound to this object are removed so that none can be called on a destroyed launcher.
void CarsCannon::OnDestroy() {
    ReportNoFreeCars();
    LeaveEvents();
}

engine::Routine CarsCannon::StartUpCor() {
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->ShowBoard(Board::loadingScreen);
    BuildPool();
    carsQueue.assign(static_cast<size_t>(carsQueueCount), nullptr);
    JoinEvents();
    co_await engine::WaitForSecondsRealtime(0.1f);
    HandleLevelLoadStarts(); // the level manager raised it before the launcher existed
    co_await engine::WaitForSecondsRealtime(1.1f);
    BoardSwitch* boards = BoardSwitch::Instance();
    if (boards) boards->ShowBoard(Board::mainMenu);
    co_await engine::WaitForSecondsRealtime(0.1f);
    // The daily bonus, when it shows, opens input itself once it closes.
    if (boards && boards->CurrentBoardIs(Board::mainMenu))
        if (DailyBonusManager* bonus = DailyBonusManager::Instance(); bonus && bonus->TryToShowDailyBonus()) co_return;
    co_await engine::WaitForSecondsRealtime(0.5f);
    inputAllowed = true;
}

void CarsCannon::BuildPool() {
    carsBufor.clear();
    engine::Entity* first = firstCarObject.Get();
    if (!first || !first->GetComponent<Car>()) {
        engine::Log::Error("[Kelvo] CarsCannon has no car template (firstCarObject)");
        return;
    }
    carsBufor.push_back(first->GetComponent<Car>());
    for (int i = 1; i < buforLength; ++i)
        if (engine::Entity* copy = world().Instantiate(*first, &transform()))
            if (Car* car = copy->GetComponent<Car>()) carsBufor.push_back(car);
    for (Car* car : carsBufor) {
        car->Init();
        car->Disable(true);
    }
    crashedPlaces.reserve(carsBufor.size()); // no allocation when a car crashes mid-run
}

void CarsCannon::JoinEvents() {
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get()) {
        levels->OnLevelLoadStarts.Join(this, &CarsCannon::HandleLevelLoadStarts);
        levels->OnLevelLoadIsDone.Join(this, &CarsCannon::HandleLevelLoadIsDone);
        levels->OnLevelUnload.Join(this, &CarsCannon::HandleLevelUnload);
        levels->lastChunkReached = [this] { return LastChunk(); };
    }
    joinedGame = GameManager::Instance();
    if (GameManager* game = joinedGame.Get()) {
        game->OnStartTransitToAnotherPlatform.Join(this, &CarsCannon::HandleStartTransit);
        game->OnGameOver.Join(this, &CarsCannon::HandleGameOver);
        game->OnGameContinue.Join(this, &CarsCannon::HandleGameContinue);
        game->OnGameWin.Join(this, &CarsCannon::HandleGameWin);
    }
    // The shop and the daily bonus change which cars are owned: the pool is dressed again.
    joinedShop = FindQuietly(joinedShop);
    if (ShopManager* shop = joinedShop.Get()) shop->OnHide.Join(this, &CarsCannon::SetRandomCarBodys);
    joinedBonus = FindQuietly(joinedBonus);
    if (DailyBonusManager* bonus = joinedBonus.Get()) {
        bonus->OnCarWon.Join(this, &CarsCannon::SetRandomCarBodys);
        bonus->OnClosed.Join([this] { SetAllowInput(true); }, this);
    }
}

void CarsCannon::LeaveEvents() {
    if (LevelManager* levels = joinedLevels.Get()) {
        levels->OnLevelLoadStarts.LeaveAll(this);
        levels->OnLevelLoadIsDone.LeaveAll(this);
        levels->OnLevelUnload.LeaveAll(this);
        levels->lastChunkReached = nullptr;
    }
    if (GameManager* game = joinedGame.Get()) {
        game->OnStartTransitToAnotherPlatform.LeaveAll(this);
        game->OnGameOver.LeaveAll(this);
        game->OnGameContinue.LeaveAll(this);
        game->OnGameWin.LeaveAll(this);
    }
    if (ShopManager* shop = joinedShop.Get()) shop->OnHide.LeaveAll(this);
    if (DailyBonusManager* bonus = joinedBonus.Get()) {
        bonus->OnCarWon.LeaveAll(this);
        bonus->OnClosed.LeaveAll(this);
    }
}

void CarsCannon::HandleLevelLoadStarts() {
    if (ShopManager* shop = ShopManager::Instance()) shop->UpdateUnlockedItems();
    SetRandomCarBodys();
}

void CarsCannon::HandleLevelLoadIsDone() {
    parkedCars = 0;
    crashedCars = 0;
    crashedPlaces.clear();
    waitForNewPress = false;
    currentScenePrefabsManager = world().FindObjectOfType<ScenePrefabsManager>();
    ResetCarsAndFillQueue();
    StopInputDelay();
    if (bypasFirst)
        bypasFirst = false;
    else
        inputDelayRoutine = StartRoutine(InputDelayCor());
}

void CarsCannon::HandleLevelUnload() {
    ReportNoFreeCars();
    for (Car* car : carsBufor) car->Disable(true);
    if (Skidmarks* marks = Skidmarks::Instance()) marks->ClearSkidmarks();
}

void CarsCannon::HandleStartTransit() {
    ReportNoFreeCars();
    inputAllowed = false;
    CancelInvoke("ShootCar");
}

void CarsCannon::HandleGameOver() {
    inputAllowed = false;
    // A press just before the crash may have a launch waiting: it would run behind the popup,
    // could take the lot's last place and move the lost run on to the next platform.
    CancelInvoke("ShootCar");
    StopInputDelay();
    shootCarPitch = 1.0f;
    LeaveExitHandlers();
    if (ComboController* combo = ComboController::Instance()) combo->ResetCombo();
}

void CarsCannon::HandleGameContinue() {
    // Exactly the crashed cars' places come back: with several cars in flight the crashed one is
    // not always the last launched, and moving the lot's index back would send the next car to a
    // place that is taken.
    if (Platform* platform = PlatformAt(LevelManager::currentLevelChunkID); platform && platform->parking) {
        Parking& parking = *platform->parking;
        int unplaced = crashedCars;
        for (auto place = crashedPlaces.rbegin(); place != crashedPlaces.rend(); ++place)
            if (engine::Transform* given = place->Get(); given && parking.GiveBackParkingPlace(*given)) --unplaced;
        if (unplaced > 0) parking.RollbackParkingPlace(unplaced);
    }
    crashedPlaces.clear();
    LeaveExitHandlers();
    parkedCars -= crashedCars;
    crashedCars = 0;
    waitForNewPress = true;
    StopInputDelay();
    inputDelayRoutine = StartRoutine(ContinueDelayCor());
}

void CarsCannon::CarCrashed(const Car& car) {
    ++crashedCars;
    crashedPlaces.emplace_back(car.placeTrans.Get());
}

void CarsCannon::HandleGameWin() {
    CancelInvoke("ShootCar");
    shootCarPitch = 1.0f;
    if (ScenePrefabsManager* layout = currentScenePrefabsManager.Get();
        layout && !layout->levelPlatforms.empty())
        if (Platform* last = layout->levelPlatforms.back().Get(); last && last->platformParticles)
            last->platformParticles->ShowParticles();
}

void CarsCannon::LeaveExitHandlers() {
    for (Car* car : carsBufor) car->OnCarPark.LeaveAll(this);
}

engine::Routine CarsCannon::InputDelayCor() {
    co_await engine::WaitForSecondsRealtime(1.0f);
    inputDelayRoutine = 0;
    inputAllowed = true;
}

// A continue resumes the run where it was lost, often with the train still at the crossing: the
// first press must not meet it again, so input opens only once a car launched now would cross.
engine::Routine CarsCannon::ContinueDelayCor() {
    waitingForClearCrossing = true;
    co_await engine::WaitForSecondsRealtime(1.0f);
    while (crossingIsClear && !crossingIsClear()) co_await engine::NextFrame();
    waitingForClearCrossing = false;
    inputDelayRoutine = 0;
    inputAllowed = true;
}

void CarsCannon::StopInputDelay() {
    if (inputDelayRoutine != 0) StopRoutine(inputDelayRoutine);
    inputDelayRoutine = 0;
    waitingForClearCrossing = false;
}

// Returns null for a chunk outside the layout, including the one past the last platform, so
// callers must check the result. The cached layout is mutable because this const lookup may have
// to refresh it.
Platform* CarsCannon::PlatformAt(int chunk) const {
    // Listeners of the level load may ask before this launcher's own handler has found the layout.
    if (!currentScenePrefabsManager)
        currentScenePrefabsManager = world().FindObjectOfType<ScenePrefabsManager>();
    const ScenePrefabsManager* layout = currentScenePrefabsManager.Get();
    if (!layout || chunk < 0 || chunk >= static_cast<int>(layout->levelPlatforms.size())) return nullptr;
    return layout->levelPlatforms[static_cast<size_t>(chunk)].Get();
}

// Slot 0 is the spawn point itself and higher slots lie further back along its forward axis. With
// the default spacing of 5.5, slot 3 stands 16.5 units behind it.
engine::Vector3 CarsCannon::QueueSlotPosition(const engine::Transform& spawnPoint, int slot) const {
    return spawnPoint.position() - spawnPoint.forward() * (static_cast<float>(slot) * queueCarDistance);
}

Szlaban* CarsCannon::CurrentSzlaban() const {
    Platform* platform = PlatformAt(LevelManager::currentLevelChunkID);
    return platform ? platform->szlaban.Get() : nullptr;
}

engine::Transform* CarsCannon::CurrentCameraTarget() const {
    Platform* platform = PlatformAt(LevelManager::currentLevelChunkID);
    return platform ? &platform->transform() : nullptr;
}

engine::Transform* CarsCannon::NextCameraTarget() const {
    Platform* platform = PlatformAt(LevelManager::currentLevelChunkID + 1);
    return platform ? &platform->transform() : nullptr;
}

// True only once the chunk number has moved past the final platform: with 5 platforms, chunk 4
// gives false and chunk 5 gives true. Without a layout the count is 0, so chunk 0 already gives
// true.
bool CarsCannon::LastChunk() const {
    const ScenePrefabsManager* layout = currentScenePrefabsManager.Get();
    const int platforms = layout ? static_cast<int>(layout->levelPlatforms.size()) : 0;
    return LevelManager::currentLevelChunkID >= platforms;
}

// parkedCars goes up at launch, not on arrival, so until the game is won the latest launch is left
// out: 5 launches give 4.
int CarsCannon::GetParkedCars() const {
    GameManager* game = GameManager::Instance();
    return game && game->gameWin ? parkedCars : parkedCars - 1;
}

int CarsCannon::GetCarsInPlace() const {
    int cars = 0;
    for (int chunk = 0; chunk < LevelManager::currentLevelChunkID; ++chunk)
        if (const Platform* platform = PlatformAt(chunk); platform && platform->parking)
            cars += platform->parking->myParkingSize;
    const Platform* current = PlatformAt(LevelManager::currentLevelChunkID);
    const Parking* lot = current ? current->parking.Get() : nullptr;
    if (!lot) return cars;
    // Only this lot's places: the cars of a cleared lot still gliding on are counted with their lot.
    const auto& places = lot->currentParkingPlacesTrans;
    for (const Car* car : carsBufor)
        if (car->used && car->state != Car::State::forward &&
            std::find(places.begin(), places.end(), car->placeTrans) != places.end())
            ++cars;
    return cars;
}

engine::Vector3 CarsCannon::GetSceneCenterPos() const {
    const ScenePrefabsManager* layout = currentScenePrefabsManager.Get();
    return layout ? layout->GetSceneCenterPos() : engine::Vector3{0.0f};
}

void CarsCannon::DisableRoadInForFirstPlatform() {
    if (Platform* first = PlatformAt(0)) {
        if (first->roadIn) first->roadIn->SetActive(false);
        if (first->szlaban) first->szlaban->entity().SetActive(false);
    }
}

void CarsCannon::SetRandomCarBodys() {
    ShopManager* shop = ShopManager::Instance();
    for (int i = 0; i < buforLength && i < static_cast<int>(carsBufor.size()); ++i)
        carsBufor[static_cast<size_t>(i)]->SetCarBody(shop ? shop->GetUnlockedRandomCarID(true) : 0);
}

bool CarsCannon::IsInQueue(const Car& car) const {
    for (const Car* queued : carsQueue)
        if (queued == &car) return true;
    return false;
}

// Returns the first free car in pool order, or null. Callers treat null as a normal outcome and
// leave the slot empty.
Car* CarsCannon::GetCarNotQueuedAndNotUsed() {
    for (Car* car : carsBufor)
        if (!car->used && !IsInQueue(*car)) return car;
    // The largest lots run the pool dry in normal play: one error line per platform, not one per car.
    if (noFreeCarCount++ == 0) engine::Log::Error(noFreeCarText);
    return nullptr;
}

// Five misses on one platform give one error when the first happens and one summary here with the
// number 5. A single miss needs no summary, as the error already told it.
void CarsCannon::ReportNoFreeCars() {
    if (noFreeCarCount > 1)
        engine::Log::Info(std::string(noFreeCarText) + " (" + std::to_string(noFreeCarCount) +
                          " times on this platform)");
    noFreeCarCount = 0;
}

void CarsCannon::ResetCarsAndFillQueue() {
    for (int i = 0; i < buforLength && i < static_cast<int>(carsBufor.size()); ++i)
        carsBufor[static_cast<size_t>(i)]->Disable(true);
    // Old queue entries must go first, because a car still listed there would be refused by
    // GetCarNotQueuedAndNotUsed.
    carsQueue.assign(static_cast<size_t>(carsQueueCount), nullptr);
    Platform* platform = PlatformAt(0);
    engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    if (!spawn) return;
    for (int i = 0; i < carsQueueCount; ++i) {
        Car* car = GetCarNotQueuedAndNotUsed();
        // When the pool runs out, the remaining slots stay null at the back, which the launch code
        // accepts.
        if (!car) return;
        carsQueue[static_cast<size_t>(i)] = car;
        car->SetInQueue(QueueSlotPosition(*spawn, i), spawn->rotation(), i, true, false);
    }
}

void CarsCannon::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || game->transitionToAnotherPlatform) return;
    const engine::Input& input = world().input();
    if (input.GetMouseButtonUp(0))
        if (Szlaban* barrier = CurrentSzlaban()) barrier->Close();
    if (input.GetMouseButtonDown(0)) waitForNewPress = false;
    if (!inputAllowed || !game->gameIsRunning || waitForNewPress) return;

    const double now = world().clock().timeAsDouble();
    if (input.GetMouseButtonDown(0)) {
        if (nextShowTime < now) {
            ShootCar();
        } else {
            CancelInvoke("ShootCar");
            Invoke(
                "ShootCar", [this] { ShootIfInputOpen(); }, static_cast<float>(nextShowTime - now));
        }
        return;
    }
    if (input.GetMouseButton(0) && nextShowTime < now) {
        ShootCar();
        return;
    }
    if (input.GetMouseButtonUp(0)) {
        shootCarPitch = 1.0f;
        if (ComboController* combo = ComboController::Instance()) combo->ResetCombo();
    }
}

// A delayed launch meets the state of its own time: the run may have been lost, won or moved on
// since the press that asked for it.
void CarsCannon::ShootIfInputOpen() {
    const GameManager* game = GameManager::Instance();
    if (!inputAllowed || !game || !game->gameIsRunning || game->transitionToAnotherPlatform) return;
    ShootCar();
}

void CarsCannon::ShootCar() {
    nextShowTime = world().clock().timeAsDouble() + shotInterval;
    const int chunk = LevelManager::currentLevelChunkID;
    Platform* platform = PlatformAt(chunk);
    Parking* parking = platform ? platform->parking.Get() : nullptr;
    engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    if (!parking || !spawn) {
        engine::Log::Error(
            std::string("[Kelvo] exception: ") +
            (platform ? "the platform has no lot or spawn point" : "no platform for this chunk") +
            ", currentLevelChunkID = " + std::to_string(chunk));
        return;
    }
    engine::Transform* place = parking->GetTargetParkingPlaceTrans();
    if (!place) return;
    Car* car = GetFirstCarFromQueue();
    // A lot larger than the pool allows: the queue has run dry, so nothing is launched.
    if (!car) return;
    if (Szlaban* barrier = platform->szlaban.Get()) barrier->Open();
    car->Go(*spawn, *place, carsSpeed);
    if (parking->LastParkingPlace()) {
        inputAllowed = false;
        // A callback holding only the launcher fits inside the event's slot: no allocation mid-run.
        car->OnCarPark.Join([this](Car& parked) { ExitAllCars(parked); }, this);
    }
    parking->SwitchToNextParkingPlace();
    ++parkedCars;
    FallingBallSfxManager* sfx = FallingBallSfxManager::Instance();
    if (sfx) sfx->PlaySound(FallingBallSfxManager::ClipType::shootCar, 1.0f, shootCarPitch);
    shootCarPitch += 0.025f;
    if (ComboController* combo = ComboController::Instance()) combo->AddCombo();
    if (sfx && sfx->vibrationEnabled()) sfx->SlightVibration();
}

// Takes the front car, moves the others up one slot and puts a free pool car behind them. Returns
// null when the front slot is empty. The caller must launch the returned car, since the queue no
// longer holds it.
Car* CarsCannon::GetFirstCarFromQueue() {
    if (carsQueue.empty() || !carsQueue.front()) return nullptr;
    Car* front = carsQueue.front();
    // Chosen while the front car is still in the queue, so that car cannot be picked as its own
    // replacement.
    Car* replacement = GetCarNotQueuedAndNotUsed();
    Platform* platform = PlatformAt(LevelManager::currentLevelChunkID);
    engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    const int count = static_cast<int>(carsQueue.size());
    for (int i = 0; i < count; ++i) {
        // The last slot takes null. In a full queue of 10, cars 1 to 9 move to slots 0 to 8 and
        // slot 9 becomes free.
        Car* next = i + 1 < count ? carsQueue[static_cast<size_t>(i + 1)] : nullptr;
        carsQueue[static_cast<size_t>(i)] = next;
        // An empty slot moves nothing: the queue shrinks from the back when the pool is spent.
        if (next && spawn) next->SetInQueue(QueueSlotPosition(*spawn, i), spawn->rotation(), i, false, true);
    }
    // With no free car the launch still goes ahead, and the queue is simply one car shorter.
    if (!replacement) return front;
    // The replacement stands right behind the last queued car, which is the last slot while the
    // queue is full. Once the pool has run dry, a car freed by a crash would otherwise stand behind
    // empty slots that never move up, and the run could launch no more cars after a continue.
    const auto slot = std::find(carsQueue.begin(), carsQueue.end(), nullptr);
    *slot = replacement; // the front was taken, so a slot is free
    // In a full queue of 10 this is 9, which is 49.5 units behind the spawn point at the default
    // spacing.
    const int index = static_cast<int>(slot - carsQueue.begin());
    if (spawn) replacement->SetInQueue(QueueSlotPosition(*spawn, index), spawn->rotation(), index, true, false);
    return front;
}

} // namespace Tarvik
