#pragma once

#include "content/MainScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "game/ui/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/Platform.h"
#include "game/level/ScenePrefabsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Tarvik::testing {

// The trains a loaded level drew beyond its platforms' slots (two a rail): each one logs the
// slot search's "[Kelvo] wd exp (trainCountOnRails)" once, as the harder levels do.
inline int SurplusTrains(const ScenePrefabsManager& layout) {
    int surplus = 0;
    for (const auto& platform : layout.levelPlatforms)
        surplus += std::max(platform->trainsCount - 2 * platform->railsShown, 0);
    return surplus;
}

// The game's real main scene in a world of its own, with an in-memory save. Frames are the
// fixed headless step; touches are given in screen pixels, y from the bottom.
class MainSceneWorld : public ::testing::Test {
protected:
    static constexpr double frameTime = 1.0 / 60.0;

    // `beforeLoad` puts in what the scene's managers should find as they wake (a host, saved values).
    explicit MainSceneWorld(int savedLevel = 0, const content::BeforeLoad& beforeLoad = {}) {
        content::LoadMainScene(world, [&](engine::World& w) {
            if (savedLevel != 0) engine::SettingsStore::In(w).SetInt(LevelManager::levelKey, savedLevel);
            if (beforeLoad) beforeLoad(w);
        });
        game = GameManager::Instance();
        boards = BoardManager::Instance();
        levels = LevelManager::Instance();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(frameTime);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Steps until the running load is over and its tail (menu, run start, indicator) has run.
    void FinishLoad() {
        for (int i = 0; i < 600 && (levels->loadingLevel || !levels->isLevelLoaded); ++i) Step();
        StepSeconds(0.5);
    }
    ScenePrefabsManager* Layout() { return world.FindObjectOfType<ScenePrefabsManager>(); }
    Platform& PlatformOf(int chunk) { return *Layout()->levelPlatforms.at(chunk); }

    void Press(float x, float y) { world.input().ReportPointer(true, {x, y}); }
    void Release() { world.input().ReportPointer(false, world.input().mousePosition()); }

    engine::World world;
    GameManager* game = nullptr;
    BoardManager* boards = nullptr;
    LevelManager* levels = nullptr;
};

} // namespace Tarvik::testing
