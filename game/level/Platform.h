#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

#include <vector>

namespace Tarvik {

class CarOrganizer;
class MovingParking;
class Parking;
class PlatformParticles;
class Szlaban;
class Train;

// One chunk of a level, made from the platform template and set up from the values
// the layout draws for it: rails shown, trains and their lengths and speeds, lot size.
class Platform : public engine::Component {
public:
    engine::Ref<MovingParking> movingParking;
    engine::Ref<Parking> parking;
    engine::Ref<CarOrganizer> carOrganizer;
    std::vector<engine::Ref<Train>> trains1; // one per rail, at the rail's index
    engine::Ref<engine::Entity> roadIn;
    engine::Ref<engine::Entity> roadOut;
    std::vector<engine::Ref<engine::Entity>> platformSizes;
    std::vector<engine::Ref<engine::Entity>> rails;
    engine::Ref<engine::Transform> carSpawnPoint;
    std::vector<engine::Ref<engine::Transform>> winCoinPlaces;
    engine::Ref<Szlaban> szlaban;
    engine::Ref<PlatformParticles> platformParticles;

    // What set-up drew, kept for layout reports: the exit road's turn off straight on
    // (degrees) and each train's side amounts (x = A, y = B).
    float exitRoadTurn = 0.0f;
    std::vector<engine::Vector2> trainAmounts;
    std::vector<bool> trainSlots;
    int chunkID = 0;
    int railsShown = 0;
    int trainsCount = 0;

    void Initialize(int myChunkID, int railsCount, int trainsCount, float minTrainFillAmount,
                    float maxTrainFillAmount, float minTrainSpeed, float maxTrainSpeed, bool enableMovingPlatform,
                    float parkingPlacesFillAmount);
    bool IsLastChunk() const;
    void SetAsLastPrefab();
    // Its trains and barrier go (its fireworks are the launcher's to put away).
    void DisableObjects();
    void EnableObjects();

    // The slots each train takes: slot r is rail r's side A, slot railsCount + r its side B.
    static std::vector<bool> DrawTrainSlots(int railsCount, int trainsCount);

private:
    void TurnExitRoad();
    void ShowRails(int railsCount);
    void SetUpTrains(int myChunkID, int railsCount, const std::vector<int>& directions,
                     const std::vector<bool>& taken, float minAmount, float maxAmount, float minSpeed,
                     float maxSpeed);
    bool HasLongTrains() const;
};

} // namespace Tarvik
