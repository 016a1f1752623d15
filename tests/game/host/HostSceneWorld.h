#pragma once

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/AnalyticsSink.h"
#include "engine/host/HostDispatchSystem.h"
#include "engine/host/ScriptedHost.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/core/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/host/SDK.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarvik::testing {

// Every analytics report as one JSON line, as a sink writing a file would.
class RecordingAnalytics : public engine::AnalyticsSink {
public:
    void Report(const std::string& eventName, const nlohmann::ordered_json& params) override {
        lines.push_back(nlohmann::ordered_json{{"event", eventName}, {"params", params}}.dump());
    }
    std::vector<std::string> lines;
};

// The real main scene with a scripted host app (installed before the scene wakes, so the
// receiver listens to it) and a recording analytics sink. Fixed 1/60 s frames.
class HostSceneWorld : public ::testing::Test {
protected:
    static constexpr double frameTime = 1.0 / 60.0;

    HostSceneWorld() {
        world.services().Own<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
        world.services().Set<engine::HostBridge>(&host);
        world.services().Set<engine::AnalyticsSink>(&analytics);
        engine::HostDispatchSystem::Install(world);
        content::RegisterContent(world);
        world.scenes().LoadScene(content::mainSceneName);
        game = GameManager::Instance();
        boards = BoardManager::Instance();
        levels = LevelManager::Instance();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(frameTime);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    void FinishLoad() {
        for (int i = 0; i < 600 && (levels->loadingLevel || !levels->isLevelLoaded); ++i) Step();
        StepSeconds(0.5);
    }
    // A run on the first platform: the main menu, once the launcher's start-up has shown it, tapped
    // in its middle.
    void StartRun() {
        FinishLoad();
        StepSeconds(1.5);
        ASSERT_TRUE(boards->CurrentBoardIs(BoardManager::Board::mainMenu)) << static_cast<int>(boards->CurrentBoard());
        world.input().ReportPointer(true, {540.0f, 960.0f});
        Step(2);
        world.input().ReportPointer(false, {540.0f, 960.0f});
        Step();
    }
    void Crash() {
        game->GameOver();
        Step();
    }

    engine::ScriptedHost host; // declared before the world: it outlives the scene
    RecordingAnalytics analytics;
    engine::World world;
    GameManager* game = nullptr;
    BoardManager* boards = nullptr;
    LevelManager* levels = nullptr;
};

} // namespace Tarvik::testing
