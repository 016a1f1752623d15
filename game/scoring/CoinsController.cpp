/*
 * Keeps a fixed ring of coins and spreads them over a level's platforms. When a level has loaded,
 * the handler restores the random state saved with the layout, and LayOut places coins on coin
 * places and trains, gathering the parking places for LayOutParkingCoins. Coins carry their
 * platform's index as chunkID, which EnableCoins and DisableCoins use to switch them. Unloading
 * hides the whole pool but keeps it for the next level.
 */
#include "game/scoring/CoinsController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/scoring/Coin.h"
#include "game/track/Parking.h"
#include "game/track/Train.h"

#include <cmath>

namespace Tarvik {

namespace {

// Draws of an already-taken parking place in a row before the layout gives up looking.
constexpr int maxPlaceDraws = 10000;

} // namespace

CoinsController* CoinsController::Instance() {
    static engine::Ref<CoinsController> cache;
    return FindInstance(cache, "CoinsController");
}

void CoinsController::Start() {
    // Remembered so that OnDestroy leaves the same manager's events that were joined here.
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get()) {
        levels->OnLevelLoadIsDone.Join(this, &CoinsController::HandleLevelLoadIsDone);
        levels->OnLevelUnload.Join(this, &CoinsController::HandleLevelUnload);
    }
    BuildPool();
    // Room for the largest levels, so laying coins out reuses what the first level took.
    laidCoins.reserve(256);
    lotPlaces.reserve(256);
}

void CoinsController::OnDestroy() {
    if (LevelManager* levels = joinedLevels.Get()) {
        levels->OnLevelLoadIsDone.Leave(this, &CoinsController::HandleLevelLoadIsDone);
        levels->OnLevelUnload.Leave(this, &CoinsController::HandleLevelUnload);
    }
}

void CoinsController::BuildPool() {
    // The pool holds plain pointers, so the coin entities must live as long as it is used.
    coinsBufor.clear();
    engine::Entity* first = firstCoinObject.Get();
    Coin* firstCoin = first ? first->GetComponent<Coin>() : nullptr;
    if (!firstCoin) {
        engine::Log::Error("[Kelvo] CoinsController has no coin template (firstCoinObject)");
        return;
    }
    coinsBufor.reserve(static_cast<size_t>(buforLength));
    // The template is itself the first coin of the pool, so the loop makes one copy fewer than
    // buforLength.
    coinsBufor.push_back(firstCoin);
    const engine::Vector3 place = first->transform().localPosition();
    for (int i = 1; i < buforLength; ++i)
        if (engine::Entity* copy = world().Instantiate(*first, &transform()))
            if (Coin* coin = copy->GetComponent<Coin>()) {
                copy->transform().SetLocalPosition(place);
                coinsBufor.push_back(coin);
            }
}

// Hands out coins in a ring without asking whether they are in use. With 100 coins, the 101st
// request gets the first one again and its Init moves it from its earlier spot. The index is not
// reset between levels.
Coin* CoinsController::GetCoin() {
    if (coinsBufor.empty()) return nullptr;
    if (buforIndex >= static_cast<int>(coinsBufor.size())) buforIndex = 0;
    Coin* coin = coinsBufor[static_cast<size_t>(buforIndex)];
    buforIndex = (buforIndex + 1) % static_cast<int>(coinsBufor.size());
    return coin;
}

void CoinsController::EnableCoins(int chunkID) { SetCoinsActive(chunkID, true); }
void CoinsController::DisableCoins(int chunkID) { SetCoinsActive(chunkID, false); }

void CoinsController::SetCoinsActive(int chunkID, bool active) {
    // Collected coins have used false, so enabling a platform does not bring them back.
    for (Coin* coin : coinsBufor)
        if (coin->used && coin->chunkID == chunkID) coin->entity().SetActive(active);
}

void CoinsController::HandleLevelUnload() {
    for (Coin* coin : coinsBufor) coin->Hide();
}

void CoinsController::HandleLevelLoadIsDone() {
    const ScenePrefabsManager* layout = world().FindObjectOfType<ScenePrefabsManager>();
    if (!layout) return;
    // Draws made since the level was built no longer matter: the same saved state and platforms
    // give the same coins.
    engine::Random::SetState(layout->randomStateAfterBuild);
    LayOut(layout->levelPlatforms);
}

float CoinsController::CoinShare(int level) {
    if (level < 10) return 0.2f;
    if (level < 20) return 0.3f;
    if (level < 30) return 0.4f;
    return 0.5f;
}

int CoinsController::ParkingCoinsCount(int activePlaces, int level) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<float>(activePlaces) * CoinShare(level)));
}

// The order of the random draws is part of the layout: trains of each platform in order (side A,
// then B, each heading of a train coin drawn as it is laid), then the parking coins.
void CoinsController::LayOut(const std::vector<engine::Ref<Platform>>& platforms) {
    // Coins on coin places, then those on parking places, stand at 0, 40, 80 degrees and so on
    // with the default delta. Train coins draw their own heading and leave this one alone.
    heading = 0.0f;
    laidCoins.clear();
    lotPlaces.clear();
    for (size_t c = 0; c < platforms.size(); ++c) {
        Platform* platform = platforms[c].Get();
        if (!platform) continue;
        // The index in the full list, with empty entries counted, so chunk ids match platform
        // positions.
        const int chunk = static_cast<int>(c);
        for (const auto& spot : platform->winCoinPlaces)
            if (engine::Transform* marker = spot.Get()) {
                Coin* coin = GetCoin();
                if (!coin) continue;
                coin->Init(marker->position(), heading, false, chunk);
                Record(Spot::coinPlace, false, chunk);
                heading += coinRotDelta;
            }
        if (const Parking* parking = platform->parking.Get())
            for (const auto& place : parking->currentParkingPlacesTrans)
                lotPlaces.push_back({place.Get(), chunk, false});
        for (const auto& trainRef : platform->trains1) {
            Train* train = trainRef.Get();
            if (!train) continue;
            // The draw comes before the marker is looked up, so a train without a marker still
            // uses it up. Swapping the two tests would shift the draws that follow.
            if (engine::Random::Range(0.0f, 1.0f) > 0.5f)
                if (engine::Transform* marker = train->GetCoinPosHelperA())
                    if (Coin* coin = GetCoin()) {
                        coin->Init(*marker, true, chunk);
                        Record(Spot::train, true, chunk);
                    }
            if (engine::Random::Range(0.0f, 1.0f) > 0.5f)
                if (engine::Transform* marker = train->GetCoinPosHelperB())
                    if (Coin* coin = GetCoin()) {
                        coin->Init(*marker, true, chunk);
                        Record(Spot::train, true, chunk);
                    }
        }
    }
    LayOutParkingCoins(ParkingCoinsCount(static_cast<int>(lotPlaces.size()), LevelManager::currentLevelID()));
    // Init has switched on the coins it placed, so this comes last and leaves on those of the
    // first two platforms. The others wait for EnableCoins.
    for (Coin* coin : coinsBufor)
        if (coin->used) coin->entity().SetActive(coin->chunkID <= 1);
}

void CoinsController::LayOutParkingCoins(int count) {
    // With no places there is no valid index to draw.
    if (lotPlaces.empty()) return;
    const int places = static_cast<int>(lotPlaces.size());
    for (int i = 0; i < count; ++i) {
        int index = engine::Random::Range(0, places);
        int draws = 1;
        // CoinShare is at most 0.5, so about half the places or more stay free and a redraw soon
        // finds one.
        while (lotPlaces[static_cast<size_t>(index)].hasCoin) {
            if (draws >= maxPlaceDraws) {
                engine::Log::Error("[Kelvo] WD exp!");
                break;
            }
            index = engine::Random::Range(0, places);
            ++draws;
        }
        LotPlace& lot = lotPlaces[static_cast<size_t>(index)];
        lot.hasCoin = true;
        // Drawn before the coin and place are checked, so a skipped place does not shift later
        // draws. The chance of a ten-coin grows by a tenth per platform: none on platform 0, about
        // 30% on platform 3.
        const float r = engine::Random::Range(0.0f, 1.0f);
        const bool ten = r < 0.1f * static_cast<float>(lot.chunkID);
        Coin* coin = GetCoin();
        if (!coin || !lot.place) continue;
        coin->Init(lot.place->position(), heading, ten, lot.chunkID);
        Record(Spot::lot, ten, lot.chunkID);
        heading += coinRotDelta;
    }
}

void CoinsController::Record(Spot on, bool x10, int chunkID) {
    laidCoins.push_back({chunkID, x10, on});
}

void CoinsController::HideCaptionsNear(const engine::Vector3& where, float radius) {
    for (Coin* coin : coinsBufor)
        if (coin->ShowsPickUp() &&
            glm::distance(coin->transform().position(), where) < radius)
            coin->Hide();
}

} // namespace Tarvik
