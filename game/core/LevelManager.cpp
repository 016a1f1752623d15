/*
 * Takes a level from loading through play to the win, around a saved level number and a static
 * chunk number. LoadLevel starts a routine that loads the scene, raises the load events and then
 * either leaves the run waiting or starts it. NextChunk announces the next platform or calls
 * GameWin on GameManager, whose OnGameWin comes back to HandleGameWin. One scene serves every
 * level number, so LoadNextLevel and ReloadLevel unload it first.
 */
#include "game/core/LevelManager.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "engine/text/Texts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BoardSwitch.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelLayout.h"

#include <algorithm>
#include <limits>

namespace Tarvik {

LevelManager* LevelManager::Instance() {
    static engine::Ref<LevelManager> cache;
    return FindInstance(cache, "LevelManager");
}

int LevelManager::currentLevelID() {
    static engine::Ref<LevelManager> cache;
    if (const LevelManager* levels = FindQuietly(cache); levels && levels->wonLevel) return *levels->wonLevel;
    return engine::SettingsStore::Current().GetInt(levelKey, 0);
}

void LevelManager::SetCurrentLevelID(int value) { engine::SettingsStore::Current().SetInt(levelKey, value); }

void LevelManager::Awake() {
    chunkIndicatorsTrans.clear();
    for (const auto& indicator : chunkIndicators)
        chunkIndicatorsTrans.push_back(indicator ? &indicator->transform() : nullptr);
    // Read before ResetChunkIndicators below scales the indicators to zero, or the full size would
    // be lost. The first indicator's scale serves for all, the special one included.
    if (!chunkIndicatorsTrans.empty() && chunkIndicatorsTrans.front())
        chunkIndicatorsTransScale1 = chunkIndicatorsTrans.front()->localScale();
    if (specialChunkIndicator) specialChunkIndicatorTrans = &specialChunkIndicator->transform();

    LoadLevel(currentLevelID());
    joinedGame = GameManager::Instance();
    if (GameManager* game = joinedGame.Get()) game->OnGameWin.Join(this, &LevelManager::HandleGameWin);
    ResetChunkIndicators();
}

void LevelManager::OnDestroy() {
    if (GameManager* game = joinedGame.Get()) game->OnGameWin.Leave(this, &LevelManager::HandleGameWin);
}

void LevelManager::LoadLevel(int levelID) {
    // A request during a load is dropped before anything changes, so the saved number, label and
    // chunk still match the level being loaded.
    if (loadingLevel) return;
    wonLevel.reset();
    // Shown 1-based: level 0 reads as 1. The sum is done in long long because adding 1 to the
    // largest int would overflow.
    if (engine::Text* label = levelTxt.Get())
        label->text = engine::Texts::Format("level.label", static_cast<long long>(levelID) + 1);
    SetCurrentLevelID(levelID);
    currentLevelChunkID = 0;
    StartRoutine(LoadLevelCor());
}

// After a win on level 4 the store already holds 5, but currentLevelID still answers 4, so this
// loads 5 and not 6. The argument is worked out before LoadLevel clears wonLevel.
void LevelManager::LoadNextLevel() {
    UnloadLoadedLevel();
    LoadLevel(NextLevelOf(currentLevelID()));
}

// The last level number is played again rather than going negative.
int LevelManager::NextLevelOf(int level) { return level < std::numeric_limits<int>::max() ? level + 1 : level; }

void LevelManager::ReloadLevel() {
    UnloadLoadedLevel();
    // Keeps the coming load from starting the run; LoadLevelCor uses the flag up, so a later
    // LoadNextLevel starts its run by itself.
    dontStartLevelAutomatically = true;
    ResetChunkIndicators();
    LoadLevel(currentLevelID());
}

void LevelManager::UnloadLoadedLevel() {
    if (!isLevelLoaded) return;
    world().scenes().UnloadSceneAsync(levelSceneName);
    isLevelLoaded = false;
    // Nothing to collect: the level's entities are freed when the unload completes.
    OnLevelUnload.Raise();
}

engine::Routine LevelManager::LoadLevelCor() {
    if (loadingLevel) co_return;
    loadingLevel = true;
    if (GameManager* game = GameManager::Instance()) game->allowTapToDrive = true; // chunk 0 begins
    loadOperation = world().scenes().LoadSceneAsync(levelSceneName, engine::LoadSceneMode::additive);
    OnLevelLoadStarts.Raise();

    while (!loadOperation->isDone()) co_await engine::NextFrame();
    // On failure loadingLevel is cleared so that a later LoadLevel is accepted, while
    // isLevelLoaded stays false and OnLevelLoadIsDone is not raised.
    if (!loadOperation->succeeded()) {
        engine::Log::Error(std::string("[Kelvo] level scene ") + levelSceneName + " did not load");
        loadingLevel = false;
        co_return;
    }
    co_await engine::WaitForSecondsRealtime(0.1f);
    loadingLevel = false;
    isLevelLoaded = true;
    // GameManager clears gameOver and gameWin on this event, so it has to come before
    // LevelStartRun below.
    OnLevelLoadIsDone.Raise();
    co_await engine::WaitForSecondsRealtime(0.1f);
    co_await engine::WaitForSecondsRealtime(0.1f); // where unused assets would be released

    if (bypassFirst)
        bypassFirst = false;
    else if (BoardSwitch* boards = BoardSwitch::Instance())
        boards->ShowBoard(BoardSwitch::Board::mainMenu);
    GameManager* game = GameManager::Instance();
    if (game && StartOfNewLevelWithChunk0()) game->PrepareStartWithOneBall();
    if (dontStartLevelAutomatically)
        dontStartLevelAutomatically = false;
    else if (game)
        game->LevelStartRun();
    RefreshChunkIndicator();
}

// The chunk is raised before the end is tested: with 4 platforms and no lastChunkReached it goes
// from 3 to 4, and 4 >= 4 wins. Chunk 4 has no indicator step.
void LevelManager::NextChunk() {
    ++currentLevelChunkID;
    if (currentLevelChunkID <= 3) RefreshChunkIndicator();
    if (lastChunkReached ? lastChunkReached() : currentLevelChunkID >= LastChunk()) {
        if (GameManager* game = GameManager::Instance()) game->GameWin();
    } else {
        OnLevelNextChunk.Raise();
    }
}

int LevelManager::LastChunk() const {
    engine::Ref<LevelLayout> cache;
    const LevelLayout* layout = FindQuietly(cache);
    return layout ? layout->PlatformCount() : LevelLayout::defaultLevelLength;
}

void LevelManager::RefreshChunkIndicator() {
    const int chunk = currentLevelChunkID;
    if (engine::Image* fill = levelStepsFill.Get();
        fill && chunk >= 0 && chunk < static_cast<int>(levelStepsFillTriggers.size()))
        fill->SetFillAmount(levelStepsFillTriggers[chunk]);

    // A chunk past the end of the list gets the special indicator: with three entries, chunk 3
    // does.
    engine::Entity* indicator = chunk < static_cast<int>(chunkIndicators.size())
                                    ? chunkIndicators[chunk].Get()
                                    : specialChunkIndicator.Get();
    if (!indicator) return;
    indicator->SetActive(true);
    StartRoutine(PopIndicatorCor(&indicator->transform()));
}

engine::Routine LevelManager::PopIndicatorCor(engine::Transform* indicator) {
    engine::Ref<engine::Transform> target = indicator;
    float factor = 0.0f;
    for (;;) {
        // At 4 per unscaled second the pop takes about a quarter of a second. Frames of 0.1 s give
        // 0.4, 0.8 and 1.2, the last cut to 1 so the scale ends exactly at full size.
        factor += 4.0f * world().clock().unscaledDeltaTime();
        if (!target) co_return;
        target->SetLocalScale(glm::mix(vZero, chunkIndicatorsTransScale1, std::min(factor, 1.0f)));
        if (factor >= 1.0f) co_return;
        co_await engine::NextFrame();
    }
}

void LevelManager::ResetChunkIndicators() {
    if (engine::Image* fill = levelStepsFill.Get()) fill->SetFillAmount(0.0f);
    auto collapse = [this](engine::Entity* indicator) {
        if (!indicator) return;
        indicator->SetActive(false);
        indicator->transform().SetLocalScale(vZero);
    };
    for (const auto& indicator : chunkIndicators) collapse(indicator.Get());
    collapse(specialChunkIndicator.Get());
}

void LevelManager::AllowToLoadNextLevel() {
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->ShowBoard(BoardSwitch::Board::gameplay);
}

// With four triggers, chunk 2 fills towards entry 3 and chunk 3 does nothing. The size is cast to
// int before 1 is taken off, so an empty list gives -1 and the test fails.
void LevelManager::SetNextChunkIndicator() {
    const int next = currentLevelChunkID + 1;
    if (currentLevelChunkID < static_cast<int>(levelStepsFillTriggers.size()) - 1 && levelStepsFill)
        StartRoutine(FillToCor(levelStepsFillTriggers[next]));
}

engine::Routine LevelManager::FillToCor(float target) {
    engine::Ref<engine::Image> fill = levelStepsFill;
    const float from = fill ? fill->fillAmount() : 0.0f;
    float factor = 0.0f;
    for (;;) {
        factor += 4.0f * world().clock().unscaledDeltaTime();
        if (!fill) co_return;
        fill->SetFillAmount(from + (target - from) * std::min(factor, 1.0f));
        if (factor >= 1.0f) co_return;
        co_await engine::NextFrame();
    }
}

void LevelManager::HandleGameWin() {
    // Saved at the win: a player who leaves on the result screen starts the next level next time,
    // not the won one again (with its coins).
    const int won = currentLevelID();
    // From this write on the store holds the successor, so the won number has to be read first.
    SetCurrentLevelID(NextLevelOf(won));
    wonLevel = won;
    StartRoutine(WinCor());
}

engine::Routine LevelManager::WinCor() {
    OnWinCelebrationStarts.Raise();
    co_await engine::WaitForSecondsRealtime(0.1f);
    OnWinResultShows.Raise();
    OnWinResultShown.Raise();
}

} // namespace Tarvik
