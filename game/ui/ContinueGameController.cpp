/*
 * Runs the choice the player gets after a game over, driven by the show and hide events of the
 * continueGamePopup board. A show first waits out crashBeat, then leads either to the video offer
 * with a countdown ring or, without a video, to the run's numbers. When the countdown ends, the
 * numbers take the offer's place and nothing restarts by itself. Waits and countdown run on real
 * time, and a stored routine id of 0 means that there is none to stop.
 */
#include "game/ui/ContinueGameController.h"

#include "engine/core/World.h"
#include "engine/text/Texts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cars/CarsCannon.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"
#include "game/level/ScenePrefabsManager.h"
#include "game/host/ApplicationPauseHelper.h"
#include "game/host/EventManager.h"
#include "game/host/SDK.h"
#include "game/scoring/CurrencyManager.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/GuiRectAnim.h"

#include <cmath>
#include <string>

namespace Tarvik {

using Board = BoardManager::Board;

namespace {

void ShowAnim(const engine::Ref<GuiRectAnim>& anim) {
    if (GuiRectAnim* a = anim.Get()) a->Show();
}
void HideAnim(const engine::Ref<GuiRectAnim>& anim) {
    if (GuiRectAnim* a = anim.Get()) a->Hide();
}
void HideAnimNow(const engine::Ref<GuiRectAnim>& anim) {
    if (GuiRectAnim* a = anim.Get()) a->HideImmediately();
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

// Without a BoardManager the answer is false, and the buttons then do nothing.
bool PopupIsCurrent() {
    BoardManager* boards = BoardManager::Instance();
    return boards && boards->CurrentBoardIs(Board::continueGamePopup);
}

} // namespace

ContinueGameController* ContinueGameController::Instance() {
    static engine::Ref<ContinueGameController> cache;
    return FindInstance(cache, "ContinueGameController");
}

void ContinueGameController::Awake() {
    // The joined objects are remembered so that OnDestroy leaves exactly these, rather than
    // whatever a new lookup would find.
    joinedBoards = BoardManager::Instance();
    if (BoardManager* boards = joinedBoards.Get()) {
        boards->OnBoardShow.Join(this, &ContinueGameController::HandleBoardShow);
        boards->OnBoardHide.Join(this, &ContinueGameController::HandleBoardHide);
    }
    HideAnimNow(continueButton);
    HideAnimNow(noAdsButton);
    HideAnimNow(statsPanel);
    HideAnimNow(timerCircle);
    HideAnimNow(noThanxButton);
}

void ContinueGameController::Start() {
    joinedGame = world().FindObjectOfType<GameManager>();
    if (GameManager* game = joinedGame.Get()) game->OnGameOverBegins.Join(this, &ContinueGameController::HandleGameOverBegins);
    joinedSdk = SDK::instance;
    if (SDK* sdk = joinedSdk.Get()) {
        sdk->OnContinueVideoClosedEarly.Join(this, &ContinueGameController::VideoAdFailedOrCancel);
        // A lambda cannot be named again when leaving, so it is joined with this as its owner and
        // OnDestroy removes it through LeaveAll.
        sdk->OnContinuePaid.Join([this] { StopTimer(true); }, this);
    }
}

void ContinueGameController::OnDestroy() {
    if (BoardManager* boards = joinedBoards.Get()) {
        boards->OnBoardShow.Leave(this, &ContinueGameController::HandleBoardShow);
        boards->OnBoardHide.Leave(this, &ContinueGameController::HandleBoardHide);
    }
    if (GameManager* game = joinedGame.Get()) game->OnGameOverBegins.Leave(this, &ContinueGameController::HandleGameOverBegins);
    if (SDK* sdk = joinedSdk.Get()) {
        sdk->OnContinueVideoClosedEarly.LeaveAll(this);
        sdk->OnContinuePaid.LeaveAll(this);
    }
}

int ContinueGameController::ParkedPercentage(int parked, int total) {
    // A level without cars has nothing to finish: 0 rather than a division by zero.
    if (total <= 0) return 0;
    const float share = static_cast<float>(parked) / static_cast<float>(total) * 100.0f;
    // 1 of 8 parked gives 12.5 and shows 12; 3 of 8 gives 37.5 and shows 38.
    return static_cast<int>(std::nearbyint(share)); // the default rounding sends halves to even
}

// BoardManager raises this event after calling Show on the popup, so the HoldBack below undoes
// that Show within the same call.
void ContinueGameController::HandleBoardShow(Board board) {
    if (board != Board::continueGamePopup) return;
    // A second show during the wait starts the beat over, so two waits never run side by side.
    if (showRoutine != 0) StopRoutine(showRoutine);
    showRoutine = 0;
    if (crashBeat <= 0.0f) return ShowBoard();
    FillHeader(); // the header comes in with the board: it must not show the last run's figures
    // The whole board, dimmer and header too, waits: the crash is seen in full first.
    if (BoardManager* boards = BoardManager::Instance())
        if (BoardAnim* popup = boards->BoardAt(Board::continueGamePopup)) popup->HoldBack();
    showRoutine = StartRoutine(ShowBoardCor());
}

engine::Routine ContinueGameController::ShowBoardCor() {
    co_await engine::WaitForSecondsRealtime(crashBeat);
    showRoutine = 0;
    if (BoardManager* boards = BoardManager::Instance())
        if (BoardAnim* popup = boards->BoardAt(Board::continueGamePopup)) popup->Show();
    // Runs after the board's own Show, so the choice of elements made here has the last word.
    ShowBoard();
}

void ContinueGameController::HandleBoardHide(Board board) {
    if (board != Board::continueGamePopup) return;
    // Cancels a show still waiting for the crash beat; otherwise the popup would come up after the
    // game had moved to another board.
    if (showRoutine != 0) StopRoutine(showRoutine);
    showRoutine = 0;
    HideAnim(noThanxButton);
    HideAnim(continueButton);
    HideAnim(noAdsButton);
    HideAnim(statsPanel);
    HideAnim(timerCircle);
}

// Called twice for a delayed show, before the beat and again from ShowBoard. Returns the parked
// count so that the stats panel uses the same figure as the percentage.
int ContinueGameController::FillHeader() {
    const int chunk = LevelManager::currentLevelChunkID;
    // Only markers below the current chunk are on: at chunk 2, markers 0 and 1 are lit and the
    // rest are off.
    for (size_t i = 0; i < chunks.size(); ++i)
        if (engine::Image* marker = chunks[i].Get()) marker->SetEnabled(static_cast<int>(i) < chunk);

    CarsCannon* cannon = CarsCannon::Instance();
    const int parked = cannon ? cannon->GetCarsInPlace() : 0;
    const ScenePrefabsManager* layout = world().FindObjectOfType<ScenePrefabsManager>();
    const int total = layout ? layout->GetCarsAmountInAllPlatform() : 0;
    SetText(parkedTxt, engine::Texts::Format("continue.progress", ParkedPercentage(parked, total)));
    // Level ids count from 0 and the player sees them from 1, so id 19 reads as 20. Widening
    // before the addition keeps the largest int from overflowing.
    SetText(levelTxt, engine::Texts::Format("continue.level", static_cast<long long>(LevelManager::currentLevelID()) + 1));
    return parked;
}

void ContinueGameController::ShowBoard() {
    SDK* sdk = SDK::instance;
    const int parked = FillHeader();

    // A missing SDK counts as having no video, so the numbers are shown.
    if (sdk && sdk->hasVideo) {
        StartCountDown();
        ShowAnim(continueButton);
        ShowAnim(timerCircle);
        HideAnim(noAdsButton);
        HideAnim(statsPanel);
    } else {
        HideAnimNow(continueButton);
        HideAnimNow(timerCircle);
        ShowAnim(statsPanel);
        // The flag is cleared at the end of each ShowBoard, so the delay applies to the first one;
        // later ones offer the way out at once unless the flag is set again.
        if (showCountDown) {
            if (noThanxRoutine != 0) StopRoutine(noThanxRoutine);
            noThanxRoutine = StartRoutine(ShowNoThanxButtonCor());
        } else {
            ShowAnim(noThanxButton);
        }
        if (sdk) sdk->IsVideo();
    }

    const CurrencyManager* currency = CurrencyManager::Instance();
    SetText(parkedCarsValue, std::to_string(parked));
    SetText(missesValue, std::to_string(currency ? currency->currentMisses : 0));
    SetText(coinsValue, std::to_string(currency ? currency->currentCoins : 0));
    showCountDown = false;
}

void ContinueGameController::StartCountDown(float alreadyElapsed) {
    // Stops a countdown still running, so that two never drive the same ring.
    if (countDownRoutine != 0) StopRoutine(countDownRoutine);
    countDownRoutine = StartRoutine(DisableGameOverPopup(alreadyElapsed));
}

engine::Routine ContinueGameController::DisableGameOverPopup(float alreadyElapsed) {
    const engine::Clock& clock = world().clock();
    // Dating the start back resumes a stopped countdown. If gameoverDuration were 5 and 2 seconds
    // had gone, 3 would remain and the ring would start at 0.6.
    float startTime = clock.unscaledTime() - alreadyElapsed;
    float endTime = startTime + gameoverDuration;
    float lastNow = clock.unscaledTime();
    countDownElapsed = alreadyElapsed;
    engine::Ref<engine::Image> ring = gameoverPopupTimer;
    if (engine::Image* image = ring.Get()) {
        image->SetFillAmount(1.0f - alreadyElapsed / gameoverDuration);
        image->SetEnabled(true);
    }
    for (;;) {
        const float now = clock.unscaledTime();
        // While a host window covers the game (an interstitial, the exit dialog) the player cannot
        // see the offer: its time does not run.
        if (Utils::ApplicationPauseHelper::IsApplicationPaused()) {
            // Both ends move by the time since the last pass, so the elapsed time stands still.
            // With start 10, end 15 and a step from 12 to 12.5, they become 10.5 and 15.5, and 2
            // seconds have still elapsed.
            startTime += now - lastNow;
            endTime += now - lastNow;
        }
        // Updated on paused and running passes alike, so a pause shifts the ends only by its own
        // time.
        lastNow = now;
        // Kept in a member because it must outlive this routine: VideoAdWatchedSuccesfull restarts
        // from it.
        countDownElapsed = now - startTime;
        if (now >= endTime) {
            // Time is up: the numbers replace the offer; the restart stays the player's choice.
            if (engine::Image* image = ring.Get()) image->SetEnabled(false);
            HideAnim(continueButton);
            ShowAnim(statsPanel);
            HideAnim(timerCircle);
            ShowAnim(noThanxButton);
            // Cleared before leaving, so that StopTimer does not stop a finished routine and a new
            // countdown can be told to be needed.
            countDownRoutine = 0;
            co_return;
        }
        const float fill = 1.0f - (now - startTime) / gameoverDuration;
        if (engine::Image* image = ring.Get()) image->SetFillAmount(fill);
        GuiRectAnim* noThanx = noThanxButton.Get();
        // The way out comes in once the ring has drained below noThanxFill: at a value of 0.5,
        // after half the duration. The show test skips a button that is already in.
        if (noThanx && !noThanx->show && fill < noThanxFill) noThanx->Show();
        co_await engine::NextFrame();
    }
}

engine::Routine ContinueGameController::ShowNoThanxButtonCor() {
    co_await engine::WaitForSecondsRealtime(noThanxDelay);
    noThanxRoutine = 0;
    ShowAnim(noThanxButton);
}

// Without reset, the elapsed time and the ring stay where they stopped, ready to be continued;
// with it, the next offer starts from a full ring.
void ContinueGameController::StopTimer(bool reset) {
    if (countDownRoutine != 0) StopRoutine(countDownRoutine);
    countDownRoutine = 0;
    if (!reset) return;
    countDownElapsed = 0.0f;
    if (engine::Image* ring = gameoverPopupTimer.Get()) ring->SetFillAmount(1.0f);
}

void ContinueGameController::Button_Restart() {
    if (!PopupIsCurrent()) return;
    // Stopped first, so the countdown cannot swap the popup's elements while the restart is under
    // way.
    StopTimer(false);
    // The player has let the run go: the restart is the break where an interstitial may come.
    if (SDK* sdk = SDK::instance) sdk->Inters();
    if (GameManager* game = GameManager::Instance()) game->ReloadLevelAfterGameOver(restartLevelDelay);
    if (EventManager* analytics = EventManager::Instance()) analytics->TrackEvent(EventManager::Event::level_end);
}

void ContinueGameController::Button_Resume() {
    if (!PopupIsCurrent()) return;
    // The elapsed time is kept, so the countdown can go on if no video comes.
    StopTimer(false);
}

void ContinueGameController::VideoAdWatchedSuccesfull() {
    SDK* sdk = SDK::instance;
    if (!sdk) return;
    // Set before the call below, so the reward is already chosen when the video starts.
    sdk->WatchVideo = SDK::rewardContinue;
    // ShowVideo is asked first and runs in either case. If it returns true, the SDK events joined
    // in Start bring the outcome; if the popup is no longer current, there is no offer to restore.
    if (sdk->ShowVideo() || !PopupIsCurrent()) return;
    // The host had no video after all: nothing will answer, so the countdown goes on from where the
    // press stopped it and the way out is offered at once.
    if (countDownRoutine == 0) StartCountDown(countDownElapsed);
    ShowAnim(noThanxButton);
}

// A failed or cancelled video gives the player a fresh countdown to choose again.
void ContinueGameController::VideoAdFailedOrCancel() { StartCountDown(); }

} // namespace Tarvik
