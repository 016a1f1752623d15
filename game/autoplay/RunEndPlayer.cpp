#include "game/autoplay/RunEndPlayer.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/autoplay/Finger.h"
#include "game/ui/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/host/SDK.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/ContinueGameController.h"
#include "game/ui/GuiRectAnim.h"
#include "game/ui/ResultScreenAnim.h"
#include "game/ui/ResultScreenController.h"

#include <algorithm>

namespace Tarvik {

namespace {

// How long the bot looks at the result screen at least before pressing next, and at most while
// its count-up runs.
constexpr float watchResultSeconds = 2.5f;
constexpr float maxWatchResultSeconds = 12.0f;
// Longer than any video the hosts show.
constexpr float videoPatienceSeconds = 12.0f;

} // namespace

void RunEndPlayer::FindScene(const engine::World& world) {
    popup = world.FindObjectOfType<ContinueGameController>();
    result = world.FindObjectOfType<ResultScreenController>();
}

void RunEndPlayer::NewLevel() {
    waitingForVideo = false;
    continuedThisLevel = false;
    pressedNext = false;
}

bool RunEndPlayer::ResultWatched(engine::World& world, BoardManager& boards) {
    if (!result || !boards.CurrentBoardIs(BoardManager::Board::resultScreen)) return resultShownAt >= 0.0f;
    const float now = world.clock().realtimeSinceStartup();
    const ResultScreenAnim* countUp = result->resultScreenAnim.Get();
    const int countUps = countUp ? countUp->finishedCountUps : 0;
    if (resultShownAt < 0.0f) {
        resultShownAt = now;
        countUpsAtShow = countUps;
    }
    const float shown = now - resultShownAt;
    return shown > watchResultSeconds && (countUps > countUpsAtShow || shown > maxWatchResultSeconds);
}

bool RunEndPlayer::IsReady(const GuiRectAnim* button) {
    // Shown, arrived (the slide has ended) and its button live.
    if (!button || !button->show || button->enabled() || !button->entity().activeInHierarchy()) return false;
    const engine::Button* press = button->myButton.Get();
    return !press || press->interactable;
}

void RunEndPlayer::Play(engine::World& world, Finger& finger, const GameManager& game, BoardManager& boards,
                        bool offersBusy) {
    if (game.gameOver)
        PlayContinuePopup(world, finger, boards);
    else
        PlayResultScreen(world, finger, boards, offersBusy);
}

void RunEndPlayer::PlayContinuePopup(engine::World& world, Finger& finger, BoardManager& boards) {
    ContinueGameController* over = popup.Get();
    if (!over || !boards.CurrentBoardIs(BoardManager::Board::continueGamePopup)) {
        finger.Hold(world, false);
        return;
    }
    const GuiRectAnim* resume = over->continueButton.Get();
    const bool videoReady = SDK::instance && SDK::instance->hasVideo;
    // A video is worth it once a level, and only when there is progress to keep: a crash on the
    // first platform costs little, so it restarts.
    const bool worthAVideo = !continuedThisLevel && LevelManager::currentLevelChunkID > 0;
    if (worthAVideo && videoReady && IsReady(resume)) {
        if (resume->trans && finger.Tap(world, *resume->trans)) {
            continuedThisLevel = waitingForVideo = true;
            continuePressedAt = world.clock().realtimeSinceStartup();
        }
        return;
    }
    // A continue already asked for waits for its video; otherwise the way out once it shows.
    const GuiRectAnim* noThanx = over->noThanxButton.Get();
    // A video that never answers is given up on after a while, as a player would.
    const float now = world.clock().realtimeSinceStartup();
    if (waitingForVideo && now - continuePressedAt > videoPatienceSeconds) waitingForVideo = false;
    if (IsReady(noThanx) && !waitingForVideo) {
        if (noThanx->trans) finger.Tap(world, *noThanx->trans);
        return;
    }
    finger.Hold(world, false);
}

// Won: let the count-up run for a moment, as a player would watch it, then go on.
void RunEndPlayer::PlayResultScreen(engine::World& world, Finger& finger, BoardManager& boards, bool offersBusy) {
    if (!boards.CurrentBoardIs(BoardManager::Board::resultScreen) || !result) {
        finger.Hold(world, false);
        return;
    }
    const float now = world.clock().realtimeSinceStartup();
    const BoardAnim* board = boards.boards.size() > 5 ? boards.boards[5] : nullptr;
    const GuiRectAnim* next = board && !board->controllsAnims.empty() ? board->controllsAnims.front() : nullptr;
    // What the result board may offer first (rate-me, daily bonus) is answered before going on.
    if (offersBusy || now - wonAt < std::max(offersSeconds, lingerAfterWin)) {
        finger.Hold(world, false);
        return;
    }
    if (ResultWatched(world, boards) && IsReady(next)) {
        if (next->trans && finger.Tap(world, *next->trans)) pressedNext = true;
        return;
    }
    finger.Hold(world, false);
}

} // namespace Tarvik
