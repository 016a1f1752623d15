/*
 * Reads the trains out of the live scene and asks a geometric judge whether a launched car would
 * get past them. Observe feeds the level's active trains to a TrainWatch frame by frame; a query
 * then copies one platform's trains into a reused buffer, adds the motions the watch foresees up
 * to a time horizon, and hands that buffer to LaunchJudge. LaunchNowIsSafe picks the platform and
 * the starting point for PathIsClear.
 */
#include "game/autoplay/CrossingWatch.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "game/core/LevelManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/track/Train.h"

#include <span>

namespace Tarvik {

namespace {

// The range test comes before twoWays is read because the type can be negative. Below level ID 19
// no train counts as reversible, whatever its type.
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

void CrossingWatch::Observe(const CarsCannon& cannon, float gameTime) {
    const ScenePrefabsManager* layout = cannon.currentScenePrefabsManager.Get();
    if (!layout) return;
    for (const auto& platform : layout->levelPlatforms) {
        if (!platform) continue;
        // Trains with enabledTrain off are followed here too; ReadTrains leaves them out.
        for (const auto& ref : platform->trains1)
            if (Train* train = ref.Get(); train && train->entity().activeInHierarchy())
                watch.Observe(*train, gameTime, MayReverse(*train));
    }
}

void CrossingWatch::ReadTrains(const Platform& platform, float gameTime, float horizon) {
    trainCount = 0;
    for (const auto& ref : platform.trains1) {
        const Train* train = ref.Get();
        if (!train || !train->enabledTrain || !train->entity().activeInHierarchy()) continue;
        // The vector grows but never shrinks, so the views keep their inner buffers between reads;
        // entries from trainCount on are stale and must not be judged.
        if (trainCount == trains.size()) trains.emplace_back();
        LaunchJudge::TrainView& view = trains[trainCount++];
        view.centre = train->transform().position();
        watch.Motions(*train, gameTime, horizon, view.motions);
        view.pieces.clear();
        ReadSide(train->childsA, train->meshRendsA, view.pieces);
        ReadSide(train->childsB, train->meshRendsB, view.pieces);
    }
}

bool CrossingWatch::PathIsClear(const Platform& platform, const engine::Vector3& from, const engine::Vector3& forward,
                                float speed, float gameTime, bool aimAtTrain) {
    if (speed <= 0.0f) return true;
    // The platform's position stands in for its trains' centres. At 30 units and speed 15 the
    // horizon is 2 s plus two latencies of 1/60 s, about 2.03 s; the judge adds one latency to its
    // sample times.
    const float horizon =
        glm::distance(from, platform.transform().position()) / speed + 2.0f * LaunchJudge::launchLatency;
    ReadTrains(platform, gameTime, horizon);
    return judge.PathIsClear({from, forward, speed}, std::span(trains).first(trainCount), aimAtTrain);
}

bool CrossingWatch::LaunchNowIsSafe(const CarsCannon& cannon, float gameTime, bool aimAtTrain) {
    const ScenePrefabsManager* layout = cannon.currentScenePrefabsManager.Get();
    const int chunk = LevelManager::currentLevelChunkID;
    if (!layout || chunk < 0 || chunk >= static_cast<int>(layout->levelPlatforms.size())) return false;
    const Platform* platform = layout->levelPlatforms[static_cast<size_t>(chunk)].Get();
    const engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    if (!spawn) return false;
    // With the pool run dry the queue may stand empty until a launch frees a car: the next car
    // then starts from the spawn point.
    const Car* front = cannon.carsQueue.empty() ? nullptr : cannon.carsQueue.front();
    // The direction comes from the spawn point even when the position is the front car's.
    const engine::Vector3 from = front ? front->transform().position() : spawn->position();
    return PathIsClear(*platform, from, spawn->forward(), cannon.carsSpeed, gameTime, aimAtTrain);
}

} // namespace Tarvik
