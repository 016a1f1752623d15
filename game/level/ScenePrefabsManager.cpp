/*
 * Seeds the random generator from the level number, then makes the chain link by link, drawing
 * each platform's difficulty values and letting the platform draw its own details from the same
 * generator. A later chunk therefore depends on every draw made for the earlier ones. The static
 * functions hold the difficulty curves, and the queries at the end read the finished chain,
 * skipping empty places.
 */
#include "game/level/ScenePrefabsManager.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"
#include "game/core/LevelManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefab.h"
#include "game/track/Parking.h"
#include "game/track/Szlaban.h"

#include <algorithm>
#include <limits>

namespace Tarvik {

using engine::Mathf::Clamp;
using engine::Random;

void ScenePrefabsManager::Awake() {
    BuildLevel(LevelManager::currentLevelID());
}

void ScenePrefabsManager::BuildLevel(int level) {
    // Must come before the first draw, or the layout would depend on whatever used the generator
    // earlier.
    Random::InitState(LayoutSeed(level, LevelManager::currentLevelChunkID));
    // Every place starts out null, so a build that stops early leaves gaps the queries can
    // recognise.
    levelPrefabs.assign(levelLength, nullptr);
    levelPlatforms.assign(levelLength, nullptr);
    ScenePrefab* previous = nullptr;
    for (int chunk = 0; chunk < levelLength; ++chunk) {
        engine::Entity* link = world().Instantiate(templatePath, &transform());
        ScenePrefab* prefab = link ? link->GetComponent<ScenePrefab>() : nullptr;
        Platform* platform = link ? link->GetComponentInChildren<Platform>(true) : nullptr;
        if (!prefab || !platform) {
            engine::Log::Error(std::string("[Kelvo] ") + templatePath + " has no ScenePrefab with a Platform");
            return;
        }
        prefab->Init(previous);
        levelPrefabs[chunk] = prefab;
        levelPlatforms[chunk] = platform;

        // The order of these calls is the order of the random draws.
        const int trains = TrainsCount(level, chunk);
        // The values go into locals because C++ doesn't fix the order in which call arguments are
        // evaluated. Trains, parking fill and rails can draw; the amounts and speeds are plain
        // formulas.
        const float parkingFill = ParkingFillAmount(level);
        const float minAmount = MinTrainAmount(level);
        const float maxAmount = MaxTrainAmount(level);
        const int rails = RailsCount(level, chunk);
        const float minSpeed = MinTrainSpeed(level);
        const float maxSpeed = MaxTrainSpeed(level);
        platform->Initialize(chunk, rails, trains, minAmount, maxAmount, minSpeed, maxSpeed, MovingPlatform(),
                             parkingFill);
        previous = prefab;
    }
    // Needs a levelLength of at least 1, since back() on an empty list is undefined.
    if (Platform* last = levelPlatforms.back().Get()) last->SetAsLastPrefab();
    randomStateAfterBuild = Random::GetState();
}

// Wraps around at the top of the int range (in unsigned arithmetic, where that is defined), so the
// highest levels keep the layouts they always had.
int ScenePrefabsManager::LayoutSeed(int level, int chunk) {
    // Level 2147483647 with chunk 0 gives -2147473649.
    return static_cast<int>(static_cast<unsigned>(level) + static_cast<unsigned>(chunk) + 10000u);
}

int ScenePrefabsManager::RailsCount(int level, int chunk) {
    // The opening chunk of level 0 is empty and returns without a draw, as it does in TrainsCount.
    if (chunk == 0 && level == 0) return 0;
    // The upper bound is excluded: 1 to 3 rails up to level 9, then 2 or 3.
    return level <= 9 ? Random::Range(1, 4) : Random::Range(2, 4);
}

int ScenePrefabsManager::TrainsCount(int level, int chunk) {
    if (chunk == 0 && level == 0) return 0;
    if (level <= 9) return Random::Range(1, 3);
    if (level <= 19) return Random::Range(1, 4);
    if (level <= 29) return Random::Range(1, 5);
    // From level 30 on, 1 to 5 trains.
    return Random::Range(1, 6);
}

float ScenePrefabsManager::MinTrainAmount(int level) {
    // Level 10 gives 0.15, and the cap of 0.45 is reached at level 70.
    return Clamp(0.1f + level * 0.5f * 0.01f, 0.1f, 0.45f);
}

float ScenePrefabsManager::MaxTrainAmount(int level) {
    // The floor of 0.2 lifts levels 0 to 2; level 10 gives 0.45, and the cap holds from level 16.
    return Clamp(0.1f + level * 3.5f * 0.01f, 0.2f, 0.66f);
}

float ScenePrefabsManager::MinTrainSpeed(int level) {
    // Level 0 gives 35 and level 100 gives 52.5.
    return Clamp((1.0f + level * 0.005f) * 35.0f, 5.0f, 80.0f);
}

float ScenePrefabsManager::MaxTrainSpeed(int level) {
    // Climbs faster than the minimum: level 0 gives 46.55, level 20 about 60.5, and the cap holds
    // from level 106.
    return Clamp((1.0f + level * 0.015f) * 1.33f * 35.0f, 5.0f, 120.0f);
}

float ScenePrefabsManager::ParkingFillAmount(int level) {
    if (level == 0) return 0.0f;
    const float l = static_cast<float>(level);
    // Level 5 draws 5 to 100, a fill of 0.05 to 1. Level 10 draws 10 to 200, and whatever exceeds
    // 100 is cut to a full lot.
    return Clamp(Random::Range(l, 20.0f * l) * 0.01f, 0.0f, 1.0f);
}

engine::Vector3 ScenePrefabsManager::GetSceneCenterPos() const {
    // The bounds start inside out, so the first platform sets both corners. The result is the
    // middle of the box around the platforms, not their average: x values 0, 0, 0 and 12 give 6,
    // not 3.
    engine::Vector3 lo{std::numeric_limits<float>::max()};
    engine::Vector3 hi{std::numeric_limits<float>::lowest()};
    bool any = false;
    for (const auto& platform : levelPlatforms) {
        if (!platform) continue;
        const engine::Vector3 p = platform->transform().position();
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        any = true;
    }
    return any ? (lo + hi) * 0.5f : engine::Vector3{0.0f};
}

bool ScenePrefabsManager::FirstBarrierIsGreen() const {
    // Answers false while no first platform has been built.
    if (levelPlatforms.empty() || !levelPlatforms[0]) return false;
    const Szlaban* barrier = levelPlatforms[0]->szlaban.Get();
    return barrier && barrier->IsGreen();
}

int ScenePrefabsManager::GetCarsAmountInAllPlatform() const {
    int sum = 0;
    for (const auto& platform : levelPlatforms)
        if (platform && platform->parking) sum += platform->parking->myParkingSize;
    return sum;
}

} // namespace Tarvik
