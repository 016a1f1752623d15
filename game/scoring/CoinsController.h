#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Tarvik {

class Coin;
class LevelManager;
class Platform;

// The pool of coins: lays a level's coins out when it has loaded (coin places, parking places,
// behind trains) and shows only the coins of the platforms near the cars.
class CoinsController : public engine::Component {
public:
    // Where a laid-out coin lies, for layout reports.
    enum class Spot { coinPlace, lot, train };
    struct LaidCoin {
        int chunkID = 0;
        bool x10 = false;
        Spot on = Spot::coinPlace;
    };

    static CoinsController* Instance();

    engine::Ref<engine::Entity> firstCoinObject;
    int buforLength = 100;
    std::vector<Coin*> coinsBufor;
    int buforIndex = 0;
    float coinRotDelta = 40.0f;

    // The coins of the last layout in layout order (a coin reused by the wrap keeps its first entry).
    std::vector<LaidCoin> laidCoins;

    void Start() override;
    void OnDestroy() override;

    Coin* GetCoin();
    void EnableCoins(int chunkID);
    // Takes away the pickup captions still rising within `radius` of a crash: the explosion is
    // what the player must read there.
    void HideCaptionsNear(const engine::Vector3& where, float radius);
    void DisableCoins(int chunkID);

    void HandleLevelLoadIsDone();
    void HandleLevelUnload();

    // The share of a level's parking places that get a coin.
    static float CoinShare(int level);
    // Rounded to the nearest integer, halves to even.
    static int ParkingCoinsCount(int activePlaces, int level);

private:
    struct LotPlace {
        engine::Transform* place = nullptr;
        int chunkID = 0;
        bool hasCoin = false;
    };

    void BuildPool();
    void LayOut(const std::vector<engine::Ref<Platform>>& platforms);
    void LayOutParkingCoins(int count);
    void Record(Spot on, bool x10, int chunkID);
    void SetCoinsActive(int chunkID, bool active);

    float heading = 0.0f;
    std::vector<LotPlace> lotPlaces;
    engine::Ref<LevelManager> joinedLevels;
};

} // namespace Tarvik
