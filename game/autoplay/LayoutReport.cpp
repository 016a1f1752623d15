/*
 * Builds a JSON snapshot of a level by walking its platforms and describing the trains, lot and
 * coins of each. Describe looks up the coins controller once and passes it down, and
 * DescribePlatform takes from it the coins laid on its own chunk. An empty rail, a platform
 * without a lot or a scene without a coins controller yields a default or an empty list, so the
 * report is still complete.
 */
#include "game/autoplay/LayoutReport.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/scoring/CoinsController.h"
#include "game/track/Parking.h"
#include "game/track/Train.h"

#include <cmath>
#include <string>

namespace Tarvik {

namespace {

// Three decimals keep the report stable to read and to compare.
double Rounded(float value) {
    // Rounding in double makes 0.1f come out as 0.1 and not as the float's longer decimal
    // expansion.
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

int PiecesKept(const std::vector<engine::Ref<engine::Entity>>& pieces) {
    int kept = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const engine::Entity* piece = pieces[i].Get();
        // A two-way side's end piece can stand at two indices; count it once.
        bool seen = false;
        // Looks back through the earlier indices for the same entity: active pieces A, B, B give
        // 2, because the third entry finds B at index 1.
        for (size_t j = 0; j < i; ++j) seen = seen || pieces[j].Get() == piece;
        if (piece && piece->activeSelf() && !seen) ++kept;
    }
    return kept;
}

nlohmann::json DescribeTrain(const Train* train, size_t rail, const engine::Vector2& amounts) {
    nlohmann::json out = {{"rail", rail}};
    // Such a rail gets no further keys; DescribePlatform knows it by the -1 and drops it.
    if (!train || train->trainTypeID < 0) {
        out["type"] = -1;
        return out;
    }
    out["type"] = train->trainTypeID;
    out["speed"] = Rounded(train->speed);
    out["amountA"] = Rounded(amounts.x);
    out["amountB"] = Rounded(amounts.y);
    out["piecesA"] = PiecesKept(train->childsA);
    out["piecesB"] = PiecesKept(train->childsB);
    out["templateLength"] = train->GetTrainsLength();
    return out;
}

// The lot type's name, found by its nominal size ("" before the lot is set up).
std::string LotTypeName(const Parking& parking) {
    // names[t] labels parkingSize[t], so both must keep the same order and parkingSize may hold at
    // most nine entries. If two types share a size, the first one is reported.
    static const char* const names[] = {"_2", "_6", "_10", "_14", "_16", "_20", "_24", "_28", "_32MAX"};
    for (size_t t = 0; t < parking.parkingSize.size(); ++t)
        if (parking.parkingSize[t] == parking.myParkingSize) return names[t];
    return "";
}

// The platform's coins in layout order.
nlohmann::json DescribeCoins(const CoinsController* coins, int chunk) {
    // Indexed by the numeric value of coin.on, so the order must follow that enum, from 0 to 2.
    static const char* const spots[] = {"coinPlace", "lot", "train"};
    nlohmann::json out = nlohmann::json::array();
    if (!coins) return out;
    for (const CoinsController::LaidCoin& coin : coins->laidCoins)
        if (coin.chunkID == chunk)
            out.push_back({{"value", coin.x10 ? 10 : 1}, {"on", spots[static_cast<int>(coin.on)]}});
    return out;
}

nlohmann::json DescribePlatform(const Platform& platform, int chunk, const CoinsController* coins) {
    nlohmann::json trains = nlohmann::json::array();
    for (size_t j = 0; j < platform.trains1.size(); ++j) {
        // trainAmounts may be shorter than trains1; a rail beyond its end reports zero amounts.
        const engine::Vector2 amounts = j < platform.trainAmounts.size() ? platform.trainAmounts[j] : engine::Vector2{0.0f};
        nlohmann::json train = DescribeTrain(platform.trains1[j].Get(), j, amounts);
        // With rails 0 and 2 taken the list has two entries, so read an entry's rail from its
        // "rail" key and not from its position.
        if (train["type"] != -1) trains.push_back(std::move(train));
    }
    nlohmann::json slots = nlohmann::json::array();
    for (size_t s = 0; s < platform.trainSlots.size(); ++s)
        if (platform.trainSlots[s]) slots.push_back(s);

    const Parking* parking = platform.parking.Get();
    return {{"chunk", chunk},
            {"rails", platform.railsShown},
            {"trains", platform.trainsCount},
            {"takenSlots", slots},
            {"trainList", trains},
            {"lotType", parking ? LotTypeName(*parking) : ""},
            {"lotSize", parking ? parking->myParkingSize : -1},
            {"lotPlaces", parking ? parking->currentParkingOrder : std::vector<int>{}},
            {"exitRoadAngle", Rounded(platform.exitRoadTurn)},
            {"last", platform.IsLastChunk()},
            {"coins", DescribeCoins(coins, chunk)}};
}

} // namespace

nlohmann::json LayoutReport::Describe(const ScenePrefabsManager& layout, int level) {
    nlohmann::json platforms = nlohmann::json::array();
    const CoinsController* coins = layout.world().FindObjectOfType<CoinsController>();
    // A null platform is skipped, but the others keep their index as chunk number, which the coin
    // lookup matches against.
    for (size_t c = 0; c < layout.levelPlatforms.size(); ++c)
        if (const Platform* platform = layout.levelPlatforms[c].Get())
            platforms.push_back(DescribePlatform(*platform, static_cast<int>(c), coins));
    return {{"level", level}, {"platforms", platforms}};
}

} // namespace Tarvik
