#pragma once

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/AnalyticsSink.h"
#include "engine/host/HostDispatchSystem.h"
#include "engine/host/ScriptedHost.h"
#include "game/ui/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/host/SDK.h"
#include "tests/game/core/MainSceneWorld.h"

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

// The host and the sink a HostSceneWorld installs: a base of their own, built before the world
// and gone after it, so they outlive the scene.
struct HostSceneParts {
    engine::ScriptedHost host;
    RecordingAnalytics analytics;
};

// The real main scene with a scripted host app (installed before the scene wakes, so the
// receiver listens to it) and a recording analytics sink. Fixed 1/60 s frames.
class HostSceneWorld : protected HostSceneParts, public MainSceneWorld {
protected:
    HostSceneWorld()
        : MainSceneWorld(0, [this](engine::World& w) {
              w.services().Set<engine::HostBridge>(&host);
              w.services().Set<engine::AnalyticsSink>(&analytics);
              engine::HostDispatchSystem::Install(w);
          }) {}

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
};

} // namespace Tarvik::testing
