#include "tests/game/core/MainSceneWorld.h"

#include "engine/core/Entity.h"
#include "game/track/Train.h"

#include <map>
#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

// The order in which the main scene's components join the run's events, as written where the scene
// is built (content/main/MainScene.cpp): reordering the scene's entities must show here.
class JoinOrderTest : public MainSceneWorld {
protected:
    // The entities whose components joined `event`, in the order a raise calls them; the level
    // scene's trains are left out (how many there are is the level's business).
    template <class... Args>
    std::vector<std::string> JoinedBy(const engine::Event<Args...>& event) {
        std::vector<engine::Component*> components;
        world.FindObjectsOfType(components, true);
        std::map<const void*, engine::Component*> byAddress;
        for (engine::Component* component : components) byAddress[dynamic_cast<const void*>(component)] = component;
        std::vector<std::string> joined;
        for (const void* owner : event.Owners()) {
            auto found = byAddress.find(owner);
            if (found == byAddress.end()) {
                joined.push_back("(not a component)");
            } else if (!dynamic_cast<Train*>(found->second)) {
                joined.push_back(found->second->entity().name());
            }
        }
        return joined;
    }

    using Names = std::vector<std::string>;
};

TEST_F(JoinOrderTest, TheMainSceneJoinsTheRunsEventsInTheDocumentedOrder) {
    FinishLoad();
    EXPECT_EQ(JoinedBy(levels->OnLevelLoadStarts), (Names{"MultiplayerManager", "Main Camera", "CarsCannon", "PointsManager"}));
    EXPECT_EQ(JoinedBy(levels->OnLevelLoadIsDone),
              (Names{"GradientMask", "MultiplayerManager", "FallingBallColorManager", "Main Camera", "ShaderLodSetup",
                     "GameManager", "CurrencyManager", "CarsCannon", "LevelWinParticles", "CoinsController"}));
    EXPECT_EQ(JoinedBy(levels->OnLevelUnload), (Names{"CarsCannon", "CoinsController"}));
    EXPECT_EQ(JoinedBy(game->OnGameRun), (Names{"GradientMask", "Main Camera"}));
    EXPECT_EQ(JoinedBy(game->OnLevelStart), (Names{"CurrencyManager", "EventManager"}));
    EXPECT_EQ(JoinedBy(game->OnGameOverBegins), (Names{"SfxManager", "ContinueGameController"}));
    EXPECT_EQ(JoinedBy(game->OnGameOver), (Names{"Main Camera", "CurrencyManager", "CarsCannon"}));
    EXPECT_EQ(JoinedBy(game->OnGameWin),
              (Names{"GradientMask", "LevelManager", "Main Camera", "CurrencyManager", "CarsCannon"}));
    EXPECT_EQ(JoinedBy(game->OnGameWinSettled), (Names{"EventManager"}));
    EXPECT_EQ(JoinedBy(game->OnStartTransitToAnotherPlatform), (Names{"Main Camera", "CarsCannon"}));
    EXPECT_EQ(JoinedBy(levels->OnWinCelebrationStarts), (Names{"LevelWinParticles"}));
    EXPECT_EQ(JoinedBy(levels->OnWinResultShows), (Names{"ResultScreenController"}));
    // The win's interstitial waits for the count-up to settle: nobody asks for it as the screen comes.
    EXPECT_TRUE(JoinedBy(levels->OnWinResultShown).empty());
}

// On the first load the level scene is built before the main scene's components start, so its trains
// join between the joins made on waking and those made on starting; on every later load they join last.
TEST_F(JoinOrderTest, TheLevelsTrainsJoinAfterTheMainSceneOnceTheFirstLoadIsOver) {
    FinishLoad();
    auto trainsAt = [this] {
        std::vector<engine::Component*> components;
        world.FindObjectsOfType(components, true);
        std::map<const void*, bool> isTrain;
        for (engine::Component* component : components)
            isTrain[dynamic_cast<const void*>(component)] = dynamic_cast<Train*>(component) != nullptr;
        std::vector<size_t> at;
        const std::vector<const void*> owners = levels->OnLevelLoadIsDone.Owners();
        for (size_t i = 0; i < owners.size(); ++i)
            if (isTrain[owners[i]]) at.push_back(i);
        return std::make_pair(at, owners.size());
    };
    auto [first, firstCount] = trainsAt();
    ASSERT_FALSE(first.empty()) << "level 1 has trains";
    EXPECT_EQ(first.front(), 2u) << "after GradientMask and MultiplayerManager, which join on waking";

    game->LoadNextLevel();
    StepSeconds(1.0); // the loading board's pause, then the load begins
    FinishLoad();
    ASSERT_EQ(LevelManager::currentLevelID(), 1);
    auto [later, laterCount] = trainsAt();
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later.back(), laterCount - 1);
    EXPECT_EQ(later.front(), laterCount - later.size()) << "every train after the main scene's listeners";
}

// A win is celebrated in three steps: the particles at once, the result screen a tenth of a second
// later, then the step that follows once the result screen is up.
TEST_F(JoinOrderTest, AWinIsCelebratedInThreeStepsInOrder) {
    FinishLoad();
    std::vector<std::pair<std::string, double>> steps;
    auto record = [this, &steps](engine::Event<>& event, const char* name) {
        event.Join([this, &steps, name] { steps.emplace_back(name, world.clock().realtimeSinceStartup()); });
    };
    record(levels->OnWinCelebrationStarts, "particles");
    record(levels->OnWinResultShows, "result");
    record(levels->OnWinResultShown, "interstitial");
    game->LevelStartRun();
    Step();
    game->GameWin();
    StepSeconds(0.5);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].first, "particles");
    EXPECT_EQ(steps[1].first, "result");
    EXPECT_EQ(steps[2].first, "interstitial");
    EXPECT_GE(steps[1].second - steps[0].second, 0.1 - 1e-6);
    EXPECT_EQ(steps[2].second, steps[1].second);
    EXPECT_TRUE(boards->CurrentBoardIs(BoardManager::Board::resultScreen));
}

} // namespace
} // namespace Tarvik::testing
