#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/MathTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

namespace Tarvik {

class GameManager;

// Owns the level number (saved) and the chunk number (the platform being played),
// loads and unloads the level scene, and drives the level label, progress bar and
// chunk indicators.
class LevelManager : public engine::Component {
public:
    static constexpr const char* levelSceneName = "Levels";
    static constexpr const char* levelKey = "currentLevelID";

    static LevelManager* Instance();

    // The level number, 0-based; reads and writes go to the settings store. A won level is saved as
    // its successor at once, so the number read between the win and the next load is the won one.
    static int currentLevelID();
    static void SetCurrentLevelID(int value);
    static inline int currentLevelChunkID = 0;
    static bool IsBonus() { return currentLevelChunkID == 3; }

    engine::Event<> OnLevelLoadIsDone;
    engine::Event<> OnLevelLoadStarts;
    engine::Event<> OnLevelUnload;
    engine::Event<> OnLevelNextChunk;
    // The celebration after a win, in its order: the win particles, 0.1 s later the result screen,
    // then OnWinResultShown once it shows (the interstitial waits for the count-up to settle).
    engine::Event<> OnWinCelebrationStarts;
    engine::Event<> OnWinResultShows;
    engine::Event<> OnWinResultShown;

    // Asked as the cars reach the next platform: whether the level is over. The launcher answers from
    // the layout it drives on; while nobody answers, the layout's platform count decides.
    std::function<bool()> lastChunkReached;

    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::Image> levelStepsFill;
    std::vector<engine::Ref<engine::Entity>> chunkIndicators;
    std::vector<engine::Ref<engine::Transform>> chunkIndicatorsTrans;
    engine::Vector3 chunkIndicatorsTransScale1{1.0f};
    engine::Vector3 vZero{0.0f};
    std::vector<float> levelStepsFillTriggers;
    engine::Ref<engine::Entity> specialChunkIndicator;
    engine::Ref<engine::Transform> specialChunkIndicatorTrans;
    bool isLevelLoaded = false;
    bool loadingLevel = false;
    bool dontStartLevelAutomatically = true;
    bool bypassFirst = true;

    void Awake() override;
    void OnDestroy() override;

    void LoadLevel(int levelID);
    void LoadNextLevel();
    void ReloadLevel();
    void UnloadLoadedLevel();
    void NextChunk();
    bool StartOfNewLevelWithChunk0() const { return currentLevelChunkID == 0; }
    void ResetChunkIndicators();
    void AllowToLoadNextLevel();
    void SetNextChunkIndicator();

    // The number of platforms of the loaded level (4; the launcher reports it once the cars land).
    int LastChunk() const;

private:
    static int NextLevelOf(int level);
    engine::Routine LoadLevelCor();
    engine::Routine PopIndicatorCor(engine::Transform* indicator);
    engine::Routine FillToCor(float target);
    engine::Routine WinCor();
    void HandleGameWin();
    void RefreshChunkIndicator();

    std::shared_ptr<engine::AsyncOperation> loadOperation;
    std::optional<int> wonLevel; // set from the win until the next load begins
    engine::Ref<GameManager> joinedGame;
};

} // namespace Tarvik
