#include "bench/Report.h"
#include "bench/Suites.h"
#include "content/MainScene.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/LevelManager.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace bench {

// Building one level: the level scene's four platforms instantiated from the template and
// set up (lots, trains, barriers), at level 40, in a world whose main scene is up.
void RunLevelSuite() {
    constexpr int level = 40;
    constexpr int builds = 60;
    engine::World world;
    content::LoadMainScene(world, [](engine::World& w) { engine::SettingsStore::In(w).SetInt(Tarvik::LevelManager::levelKey, level); });
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60.0); // the start-up load is over

    std::vector<double> ms;
    for (int i = 0; i < builds; ++i) {
        world.scenes().UnloadSceneAsync(Tarvik::LevelManager::levelSceneName);
        world.Step(1.0 / 60.0);
        const auto start = std::chrono::steady_clock::now();
        world.scenes().LoadScene(Tarvik::LevelManager::levelSceneName, engine::LoadSceneMode::additive);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        world.Step(1.0 / 60.0); // the cut pieces and unused train types go at the frame's end
    }
    std::sort(ms.begin(), ms.end());
    Figure("level_build_ms", ms[ms.size() / 2], "ms");
    Figure("level_entities", world.EntityCount(), "entities");
}

} // namespace bench
