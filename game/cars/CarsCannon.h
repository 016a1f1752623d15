#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/math/MathTypes.h"
#include "engine/text/Texts.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Tarvik {

class Car;
class GameManager;
class LevelManager;
class Platform;
class DailyBonusManager;
class ScenePrefabsManager;
class ShopManager;
class Szlaban;

// The player's control over a run: the pool of cars, the queue behind the current
// platform's spawn point, the launches, and the exit of parked cars to the next platform.
class CarsCannon : public engine::Component {
public:
    static CarsCannon* Instance();

    float carsSpeed = 50.0f;
    float exitCarsInterval = 0.33f;
    float shotInterval = 0.15f;
    std::vector<Car*> carsQueue;
    int carsQueueCount = 10;
    float queueCarDistance = 5.5f;
    engine::Ref<engine::Entity> firstCarObject;
    int buforLength = 32;
    std::vector<Car*> carsBufor;
    std::array<std::string, 6> wowTxts{engine::Texts::Get("praise.0"), engine::Texts::Get("praise.1"), engine::Texts::Get("praise.2"),
                                          engine::Texts::Get("praise.3"), engine::Texts::Get("praise.4"), engine::Texts::Get("praise.5")};
    engine::Ref<engine::Text> wowTxtText;
    // The praise of a cleared platform: raised once its words are on wowTxtText, and again when
    // the cars that earned it have left. The screen that shows the caption joins them.
    engine::Event<> OnPraise;
    engine::Event<> OnPraiseOver;
    float maxEndTransitDelay = 1.5f;
    mutable engine::Ref<ScenePrefabsManager> currentScenePrefabsManager; // found again when stale
    bool bypasFirst = true;
    // Game time in double precision: a float past about 10^6 s (an app left open for days) cannot
    // tell the 0.15 s of the shot interval apart, and the cadence would fall to its rounding steps.
    double nextShowTime = 0.0;
    float shootCarPitch = 1.0f;
    int parkedCars = 0;
    int crashedCars = 0;
    // The places of the cars crashed since the last load or continue, given back on a continue.
    std::vector<engine::Ref<engine::Transform>> crashedPlaces;

    // Answered from above (the launch cue): whether a car launched now would cross every rail.
    // Unset, the crossing counts as clear.
    std::function<bool()> crossingIsClear;

    bool allowInput() const { return inputAllowed; }
    // After a continue, input stays closed until the crossing in front of the queue is clear.
    bool WaitsForClearCrossing() const { return waitingForClearCrossing; }
    void SetAllowInput(bool value) { inputAllowed = value; }

    Szlaban* CurrentSzlaban() const;
    engine::Transform* CurrentCameraTarget() const;
    engine::Transform* NextCameraTarget() const;
    bool LastChunk() const;
    int GetParkedCars() const;
    // The run's progress in cars that no train can take back: the lots of the platforms left
    // behind and the cars on the current one that have reached their place. A crashed car, or one
    // still on its way, is not progress, so the figure never drops across a continue.
    int GetCarsInPlace() const;
    engine::Vector3 GetSceneCenterPos() const;
    void DisableRoadInForFirstPlatform();
    void ShootCar();
    // The delayed launch of a press inside the shot interval: nothing once input has closed.
    void ShootIfInputOpen();
    // A launched car met a train: counted, and its place kept to be handed out again.
    void CarCrashed(const Car& car);
    void SetRandomCarBodys();
    Car* GetCarNotQueuedAndNotUsed();
    static constexpr const char* noFreeCarText =
        "[Kelvo] GetCarNotQueued ::: BŁĄD: All cars in bufor are in queue?!";
    bool IsInQueue(const Car& car) const;
    Car* GetFirstCarFromQueue();

    void ExitAllCars(Car& car);
    void SwitchToNextChunk();
    Car* GetClosestCarWaitingForExit(const engine::Vector3& pos) const;
    void ClearCarsQueue();
    void AddToNextQueue(Car& car, int chunkID);
    void FillQueueIfNeed();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Logs how often the pool ran dry on the platform that ends, then starts counting again.
    void ReportNoFreeCars();
    int noFreeCarCount = 0;

    engine::Routine StartUpCor();
    engine::Routine InputDelayCor();
    engine::Routine ContinueDelayCor();
    void StopInputDelay();
    engine::Routine ExitCarsCor();
    void BuildPool();
    void JoinEvents();
    void LeaveEvents();
    void ResetCarsAndFillQueue();
    void LeaveExitHandlers();

    void HandleLevelLoadStarts();
    void HandleLevelLoadIsDone();
    void HandleLevelUnload();
    void HandleStartTransit();
    void HandleGameOver();
    void HandleGameContinue();
    void HandleGameWin();

    // The platform of a chunk number in the loaded layout, or null.
    Platform* PlatformAt(int chunk) const;
    engine::Vector3 QueueSlotPosition(const engine::Transform& spawnPoint, int slot) const;

    bool inputAllowed = false;
    bool waitingForClearCrossing = false;
    engine::RoutineId inputDelayRoutine = 0;
    // After a continue a finger still down from the crash launches nothing: a new press is needed.
    bool waitForNewPress = false;
    engine::Ref<LevelManager> joinedLevels;
    engine::Ref<GameManager> joinedGame;
    engine::Ref<ShopManager> joinedShop;
    engine::Ref<DailyBonusManager> joinedBonus;
};

} // namespace Tarvik
