#include "game/ui/ResultScreenAnim.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/cars/CarsCannon.h"
#include "game/ui/BoardManager.h"
#include "game/host/SDK.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/CurrencyManager.h"
#include "game/scoring/PointsManager.h"
#include "game/meta/DailyBonusManager.h"
#include "game/ui/GuiRectAnim.h"
#include "game/ui/ResultPageParticleController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Tarvik {

namespace {

// The last step of a phase takes what is left: 23 goes in as 10, 10 and 3.
constexpr int interval = 10;
constexpr float loopAnimLengthInSec = 1.0f / 3.0f;

// Calls TryToShowDailyBonus as part of the test, so its place in a condition decides whether that
// call happens at all.
bool DailyBonusTakesOver() {
    DailyBonusManager* bonus = DailyBonusManager::Instance();
    return bonus && bonus->TryToShowDailyBonus();
}

// Asked after the count-up, because the board may have changed during its waits.
bool ResultIsCurrent() {
    BoardManager* boards = BoardManager::Instance();
    return boards && boards->CurrentBoardIs(BoardManager::Board::resultScreen);
}

} // namespace

void ResultScreenAnim::ShowAnim() { StartRoutine(ShowAnimCor()); }

void ResultScreenAnim::AskInterstitial() {
    if (!interstitialDue) return;
    interstitialDue = false;
    if (SDK* sdk = SDK::instance) sdk->Inters();
}

void ResultScreenAnim::ShowWaitingOffer() {
    if (!offerWaiting) return;
    offerWaiting = false;
    if (GuiRectAnim* offer = showDoubleCoinsObject.Get()) offer->Show();
}

engine::Routine ResultScreenAnim::ShowAnimCor() {
    skipAnimation = false;
    offerWaiting = false;
    if (GuiRectAnim* badge = bestScoreAnim.Get()) badge->HideImmediately();
    if (ResultPageParticleController* burst = resultScreenParticles.Get()) burst->Enable();
    const CurrencyManager* currency = CurrencyManager::Instance();
    const CarsCannon* cannon = CarsCannon::Instance();
    int phases[3] = {cannon ? cannon->GetParkedCars() : 0, currency ? currency->currentMisses : 0,
                     currency ? currency->currentCoins : 0};
    // The count-up adds to the level's points; without a points counter it counts from 0.
    PointsManager* counter = PointsManager::Instance();
    int ownPoints = 0;
    int& points = counter ? counter->points : ownPoints;
    float pitch = startPitch;
    addingPoints = true;
    if (pulse != 0) StopRoutine(pulse);
    pulse = StartRoutine(AnimCoinsTransScale());

    FallingBallSfxManager* sfx = FallingBallSfxManager::Instance();
    engine::Ref<engine::Text> score = scoreTxt;
    // Cars, then near misses, then coins: each is worth a point, added ten at a time.
    for (int& left : phases) {
        while (left > 0) {
            const int step = std::min(left, interval);
            points += step;
            left -= step;
            if (engine::Text* text = score.Get()) text->text = std::to_string(points);
            if (sfx) sfx->PlaySound(FallingBallSfxManager::ClipType::scoreUp, stepVolume, pitch);
            pitch += pitchStep;
            if (!skipAnimation) co_await engine::WaitForSecondsRealtime(stepWait);
        }
    }
    // The pulse plays out its beat and ends with the final scale-up once the sum stands.
    addingPoints = false;

    engine::SettingsStore& store = engine::SettingsStore::Current();
    if (store.GetInt(bestScoreKey, 0) < points) {
        store.SetInt(bestScoreKey, points);
        if (!skipAnimation && ResultIsCurrent())
            if (GuiRectAnim* badge = bestScoreAnim.Get()) badge->Show();
    }

    SDK* sdk = SDK::instance;
    if (skipAnimation) {
        showDoubleCoins = false;
        if (GuiRectAnim* offer = showDoubleCoinsObject.Get()) offer->HideImmediately();
    } else if (!ResultIsCurrent()) {
        // The shop is open over it: the offer and the interstitial wait for the player's return.
        offerWaiting = showDoubleCoins && sdk && sdk->hasVideo;
    } else if (DailyBonusTakesOver()) {
        interstitialDue = false; // the daily bonus on top asks for its own
    } else if (showDoubleCoins && sdk && sdk->hasVideo) {
        // The offer stays the player's to take: the interstitial waits for the next level's button.
        if (GuiRectAnim* offer = showDoubleCoinsObject.Get()) offer->Show();
    } else {
        if (sdk) sdk->IsVideo();
        AskInterstitial(); // the screen has settled
    }
    store.SaveSoon();
    ++finishedCountUps;
}

void ResultScreenAnim::ScaleAll(float curveValue) {
    // Scales come from the stored rest scale, not the current one, so factors do not build up from
    // frame to frame.
    for (size_t i = 0; i < coinsTrans.size() && i < coinsTransScale0.size(); ++i)
        if (engine::Transform* t = coinsTrans[i].Get()) t->SetLocalScale(coinsTransScale0[i] * curveValue);
    for (size_t i = 0; i < scoreTrans.size() && i < scoreTransScale0.size(); ++i)
        if (engine::Transform* t = scoreTrans[i].Get()) t->SetLocalScale(scoreTransScale0[i] * curveValue);
}

engine::Routine ResultScreenAnim::AnimCoinsTransScale() {
    // The rest scales are taken once, so a pulse cut short never leaves a figure grown for good.
    if (coinsTransScale0.size() != coinsTrans.size()) {
        coinsTransScale0.clear();
        // A missing transform still gets an entry, which keeps both lists on the same index.
        for (const auto& t : coinsTrans) coinsTransScale0.push_back(t ? t->localScale() : engine::Vector3(1.0f));
    }
    if (scoreTransScale0.size() != scoreTrans.size()) {
        scoreTransScale0.clear();
        for (const auto& t : scoreTrans) scoreTransScale0.push_back(t ? t->localScale() : engine::Vector3(1.0f));
    }
    const engine::Clock& clock = world().clock();
    float scaleFactor3 = 0.0f;
    do {
        scaleFactor3 += clock.unscaledDeltaTime();
        // Folds the time into one beat: at 0.5 seconds the curve is read at about 0.167.
        ScaleAll(scaleUpLoopAnim.Evaluate(std::fmod(scaleFactor3, loopAnimLengthInSec)));
        co_await engine::NextFrame();
    } while (addingPoints);
    // Goes on from the point the loop had reached, so the figures do not jump when the adding
    // ends.
    for (scaleFactor3 = std::fmod(scaleFactor3, loopAnimLengthInSec); scaleFactor3 < loopAnimLengthInSec;) {
        scaleFactor3 += clock.unscaledDeltaTime();
        ScaleAll(scaleUpLoopAnim.Evaluate(std::clamp(scaleFactor3, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
    // Lasts one second; the clamp makes the last frame read the curve at exactly 1 even when the
    // time overshoots.
    for (scaleFactor3 = 0.0f; scaleFactor3 < 1.0f;) {
        scaleFactor3 += clock.unscaledDeltaTime();
        ScaleAll(scaleUpAnim.Evaluate(std::clamp(scaleFactor3, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
    pulse = 0;
}

} // namespace Tarvik
