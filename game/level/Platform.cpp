/*
 * Sets up one chunk of a level from the values handed to it, drawing the rest from the shared
 * random generator. Initialize runs the whole sequence: exit road, rails, directions, train slots,
 * trains, then the parking lot, whose size depends on the trains already made. Each draw moves the
 * generator on, so adding, dropping or reordering one changes everything laid out after it. The
 * drawn values are also kept in fields for later reading.
 */
#include "game/level/Platform.h"

#include "engine/core/Log.h"
#include "engine/math/QuaternionMath.h"
#include "engine/random/Random.h"
#include "game/core/LevelManager.h"
#include "game/track/MovingParking.h"
#include "game/track/Parking.h"
#include "game/track/Szlaban.h"
#include "game/track/Train.h"

namespace Tarvik {

using engine::Random;

namespace {

int RandomSign() {
    // The upper bound is excluded, so the draw is 0 or 1 and the result -1 or 1.
    return Random::Range(0, 2) * 2 - 1;
}

// The model a train shows grows with the level: plain ones first, two-way ones from level 5.
int DrawTrainType(int level) {
    // Levels 0 to 4 take no number from the generator. After that the bound is excluded: levels 5
    // to 9 give 0 or 1, 10 to 14 give 0 to 2, and later ones 0 to 3.
    if (level < 5) return 0;
    if (level <= 9) return Random::Range(0, 2);
    if (level <= 14) return Random::Range(0, 3);
    return Random::Range(0, 4);
}

} // namespace

void Platform::Initialize(int myChunkID, int railsCount, int trainsCountIn, float minTrainFillAmount,
                          float maxTrainFillAmount, float minTrainSpeed, float maxTrainSpeed,
                          bool enableMovingPlatform, float parkingPlacesFillAmount) {
    railsShown = railsCount;
    trainsCount = trainsCountIn;
    if (enableMovingPlatform && movingParking) movingParking->Init();
    TurnExitRoad();
    ShowRails(railsCount);

    std::vector<int> directions(static_cast<size_t>(std::max(railsCount, 0)));
    for (int& d : directions) d = RandomSign();
    const std::vector<bool> taken = DrawTrainSlots(railsCount, trainsCountIn);
    trainSlots = taken;

    float minAmount = minTrainFillAmount, maxAmount = maxTrainFillAmount;
    // Crowded chunks get shorter trains: a range of 0.2 to 0.5 becomes 0.066 to 0.33.
    if (trainsCountIn >= 4) {
        minAmount *= 0.33f;
        maxAmount *= 0.66f;
    }
    SetUpTrains(myChunkID, railsCount, directions, taken, minAmount, maxAmount, minTrainSpeed, maxTrainSpeed);

    // Has to follow SetUpTrains, because HasLongTrains reads the lengths made there. The factor is
    // drawn only when the test holds; a fill of 0.6 then ends between about 0.2 and 0.4.
    if (trainsCountIn > 3 || HasLongTrains()) parkingPlacesFillAmount *= Random::Range(0.33f, 0.66f);
    if (parking) parking->InitParking(parkingPlacesFillAmount);
    chunkID = myChunkID;
}

void Platform::TurnExitRoad() {
    const float angle = Random::Range(10.0f, 25.0f);
    const int sign = RandomSign();
    exitRoadTurn = angle * static_cast<float>(sign);
    // Straight on is 180 degrees, so the road ends up at 155 to 170 or at 190 to 205, never quite
    // straight.
    if (roadOut) roadOut->transform().SetLocalEulerAngles({0.0f, 180.0f + exitRoadTurn, 0.0f});
}

void Platform::ShowRails(int railsCount) {
    // The first size stays on even with no rails, so the chunk still has ground; the rails
    // themselves may all be hidden.
    for (size_t i = 0; i < platformSizes.size(); ++i)
        if (platformSizes[i]) platformSizes[i]->SetActive(i == 0 || static_cast<int>(i) < railsCount);
    for (size_t i = 0; i < rails.size(); ++i)
        if (rails[i]) rails[i]->SetActive(static_cast<int>(i) < railsCount);
}

std::vector<bool> Platform::DrawTrainSlots(int railsCount, int trainsCount) {
    const int slots = 2 * std::max(railsCount, 0);
    std::vector<bool> taken(static_cast<size_t>(slots), trainsCount == slots);
    // A full chunk needs no draws: 2 rails have 4 slots, and 4 trains take them all.
    if (trainsCount == slots) return taken;
    for (int t = 0; t < trainsCount && slots > 0; ++t) {
        int slot = Random::Range(0, slots);
        for (int redraws = 0; taken[slot]; ++redraws) {
            // With more trains than slots, such as 5 trains on 2 rails, no free slot is left to
            // find. After 10001 redraws the search gives up and the set stays full; those draws
            // still move the generator on.
            if (redraws == 10001) {
                engine::Log::Error("[Kelvo] wd exp (trainCountOnRails)");
                break;
            }
            slot = Random::Range(0, slots);
        }
        taken[slot] = true;
    }
    return taken;
}

void Platform::SetUpTrains(int myChunkID, int railsCount, const std::vector<int>& directions,
                           const std::vector<bool>& taken, float minAmount, float maxAmount, float minSpeed,
                           float maxSpeed) {
    const int level = LevelManager::currentLevelID();
    trainAmounts.assign(trains1.size(), engine::Vector2{0.0f});
    for (size_t j = 0; j < trains1.size(); ++j) {
        Train* train = trains1[j].Get();
        const int rail = static_cast<int>(j);
        float speed = 0.0f, amountA = 0.0f, amountB = 0.0f;
        int type = -1;
        if (rail < railsCount) {
            amountA = taken[rail] ? Random::Range(minAmount, maxAmount) : 0.0f;
            // With 3 rails, rail 1 has its side A in slot 1 and its side B in slot 4.
            amountB = taken[railsCount + rail] ? Random::Range(minAmount, maxAmount) : 0.0f;
            // Speed and type are drawn only for a rail that carries something. An empty rail keeps
            // speed 0 and type -1, as do the trains beyond railsCount.
            if (amountA > 0.0f || amountB > 0.0f) {
                // The sign is the direction of travel: a drawn speed of 40 with direction -1
                // becomes -40.
                speed = Random::Range(minSpeed, maxSpeed) * static_cast<float>(directions[rail]);
                type = DrawTrainType(level);
            }
        }
        trainAmounts[j] = {amountA, amountB};
        // The draws above are made even when the train is missing, so a gap in the list doesn't
        // shift the rest of the layout.
        if (train) train->InitTrain(myChunkID, speed, amountA, amountB, type);
    }
}

bool Platform::HasLongTrains() const {
    for (const auto& train : trains1)
        if (train && train->GetTrainsLength() > 12) return true;
    return false;
}

bool Platform::IsLastChunk() const {
    // The hidden exit road is itself the mark of the last chunk, set by SetAsLastPrefab. Hiding
    // roadOut for another reason would change this answer.
    return roadOut && !roadOut->activeSelf();
}

void Platform::SetAsLastPrefab() {
    if (roadOut) roadOut->SetActive(false);
    winCoinPlaces.clear();
}

void Platform::DisableObjects() {
    for (const auto& train : trains1)
        if (train) train->entity().SetActive(false);
    if (szlaban) szlaban->entity().SetActive(false);
}

void Platform::EnableObjects() {
    for (const auto& train : trains1)
        if (train) train->EnableTrainObject();
}

} // namespace Tarvik
