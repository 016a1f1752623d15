/*
 * Plays near misses in a loaded main scene and follows them over time: the horn sounds at the
 * touch, while the count and the rising caption come about a tenth of a second later, unless a
 * crash cancels them first. The tests call NearMissAnimManager directly or go through a car's
 * trigger and collision handlers. Results are read from CurrencyManager's miss count, the recorded
 * sounds and the one pooled caption. Two further tests cover the combo counter and the points
 * text, which keep their own state.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "game/track/Train.h"
#include "game/scoring/ComboController.h"
#include "game/scoring/CurrencyManager.h"
#include "game/scoring/NearMissAnimManager.h"
#include "game/scoring/NearMissTxtAnim.h"
#include "game/scoring/PointsManager.h"

#include <string>

namespace Tarvik::testing {
namespace {

class NearMissTest : public MainSceneWorld {
protected:
    NearMissTest() {
        FinishLoad();
        nearMiss = NearMissAnimManager::Instance();
        currency = CurrencyManager::Instance();
        // The pool holds a single caption, as the first test asserts, so whichever near miss is
        // shown uses this one.
        caption = nearMiss->txtsBufor.at(0);
    }
    engine::RecordingAudioBackend& Audio() {
        return static_cast<engine::RecordingAudioBackend&>(engine::AudioBackend::In(world));
    }
    int Horns() {
        int horns = 0;
        // rfind with position 0 can match only at the start of the name, which makes this a prefix
        // test; each match adds 1.
        for (const engine::PlayedSound& sound : Audio().Played()) horns += sound.clip.rfind("trainHorn", 0) == 0;
        return horns;
    }

    NearMissAnimManager* nearMiss = nullptr;
    CurrencyManager* currency = nullptr;
    NearMissTxtAnim* caption = nullptr;
};

TEST_F(NearMissTest, ATenthOfASecondAfterTheTouchTheCaptionFliesAndTheMissCounts) {
    ASSERT_EQ(nearMiss->txtsBufor.size(), 1u);
    EXPECT_FALSE(caption->entity().activeSelf());
    // Forgets the sounds of the load, so that Horns() counts this test's touches alone.
    Audio().Clear();
    nearMiss->ShowNearMiss();
    EXPECT_EQ(Horns(), 1);
    EXPECT_EQ(currency->currentMisses, 0);
    // 0.12 s is just past the delay of a tenth of a second; shorter steps would still see a count
    // of 0.
    StepSeconds(0.12);
    EXPECT_EQ(currency->currentMisses, 1);
    EXPECT_TRUE(caption->entity().activeSelf());
    EXPECT_FALSE(caption->text->text.empty());

    StepSeconds(0.5);
    EXPECT_GT(caption->transform().localPosition().y, caption->showPos0.y + 100.0f) << "rising";
    StepSeconds(6.0);
    EXPECT_FALSE(caption->entity().activeSelf()) << "faded out and hidden";
}

TEST_F(NearMissTest, ACrashWithinATenthOfASecondCancelsTheCaptionAndTheCount) {
    Audio().Clear();
    nearMiss->ShowNearMiss();
    // Half of the delay: the near miss is still pending and can be taken back.
    StepSeconds(0.05);
    nearMiss->CancelNearMiss();
    StepSeconds(0.5);
    EXPECT_EQ(Horns(), 1) << "the horn has sounded all the same";
    EXPECT_EQ(currency->currentMisses, 0);
    EXPECT_FALSE(caption->entity().activeSelf());
}

TEST_F(NearMissTest, TouchesInQuickSuccessionCountOnceAndALaterMissRestartsTheCaption) {
    Audio().Clear();
    nearMiss->ShowNearMiss();
    StepSeconds(0.05);
    nearMiss->ShowNearMiss();
    // Long enough for the delay to run out even when measured from the second touch, so a second
    // count would have shown up by now.
    StepSeconds(0.2);
    EXPECT_EQ(Horns(), 2);
    EXPECT_EQ(currency->currentMisses, 1);

    StepSeconds(0.5);
    // The height after more than half a second of flight. 0.11 s after the next touch the caption
    // has only just set off again, so it must be below this and its lerpFactor near zero.
    const float risen = caption->transform().localPosition().y;
    nearMiss->ShowNearMiss();
    StepSeconds(0.11);
    EXPECT_EQ(currency->currentMisses, 2);
    EXPECT_LT(caption->transform().localPosition().y, risen) << "back near its start";
    EXPECT_LT(caption->lerpFactor, 0.2f);
}

// A driving car brushing a train's near-miss zone reports it; hitting the train cancels it.
TEST_F(NearMissTest, ACarReportsNearMissesAndItsCrashCancelsThem) {
    engine::Collider* zone = nullptr;
    engine::Collider* solid = nullptr;
    for (const auto& train : PlatformOf(1).trains1) {
        // Empty slots and trains that are not enabled are passed over; a train that is switched
        // off lets cars through.
        if (!train || !train->enabledTrain) continue;
        std::vector<engine::Collider*> volumes;
        train->entity().GetComponentsInChildren<engine::Collider>(volumes, true);
        // The trigger is the near-miss zone and the other collider the body. Later volumes
        // overwrite earlier ones, since one of each kind is enough.
        for (engine::Collider* volume : volumes) (volume->isTrigger ? zone : solid) = volume;
    }
    ASSERT_TRUE(zone && solid) << "level 0's second platform has a train";
    Car& car = *CarsCannon::Instance()->carsBufor.at(0);
    // The car is put into the driving state by hand and its handlers are called directly, so no
    // launch and no physics contact is needed.
    car.state = Car::State::forward;

    car.OnTriggerEnter(*zone);
    StepSeconds(0.12);
    EXPECT_EQ(currency->currentMisses, 1);

    car.OnTriggerEnter(*zone);
    // Crashing 0.05 s after the touch falls within the delay, so the second miss is dropped before
    // it is counted. The first was counted at 0.12 s and stays.
    StepSeconds(0.05);
    car.OnCollisionEnter(*solid);
    StepSeconds(0.2);
    EXPECT_EQ(currency->currentMisses, 1) << "the crash took the second one back";
    EXPECT_FALSE(caption->entity().activeSelf()) << "and the crashed car's first caption left the screen";
}

// Only the crashed car's own caption goes: another car's near miss stays on screen.
TEST_F(NearMissTest, ACrashTakesOnlyItsOwnCarsCaptionOffTheScreen) {
    // Only the addresses matter: they serve as two distinct owners for the captions.
    int car = 0, other = 0;
    nearMiss->ShowNearMiss(&other);
    StepSeconds(0.12);
    // The caption on screen belongs to the other owner, so withdrawing for this one must leave it
    // alone.
    nearMiss->WithdrawNearMiss(&car);
    EXPECT_TRUE(caption->entity().activeSelf());
    nearMiss->ShowNearMiss(&car);
    // 0.3 s is past the delay: this miss is already counted when it is withdrawn, so the caption
    // goes but the count stays at 1 + 1 = 2.
    StepSeconds(0.3);
    nearMiss->WithdrawNearMiss(&car);
    EXPECT_FALSE(caption->entity().activeSelf());
    EXPECT_EQ(currency->currentMisses, 2) << "counted misses stand";
}

TEST_F(NearMissTest, TheComboNeverGrowsAndItsIndicatorStaysHidden) {
    ComboController* combo = ComboController::Instance();
    ASSERT_NE(combo, nullptr);
    // Starting from 4 rather than 0 makes both a change by AddCombo and the reset to 0 visible.
    combo->currentCombo = 4;
    combo->AddCombo();
    EXPECT_EQ(combo->currentCombo, 4);
    EXPECT_FALSE(combo->comboParent->activeSelf()) << "AddCombo shows nothing";
    combo->ResetCombo();
    EXPECT_EQ(combo->currentCombo, 0);
    EXPECT_FALSE(combo->comboParent->activeSelf());

    engine::LogCapture log;
    combo->showDebug = true;
    combo->AddCombo();
    combo->ResetCombo();
    EXPECT_TRUE(log.Contains("AddCombo"));
    EXPECT_TRUE(log.Contains("ResetCombo"));
}

TEST_F(NearMissTest, PointsCarryOverBetweenPlatformsAndStartAgainWithANewLevel) {
    PointsManager* points = PointsManager::Instance();
    ASSERT_NE(points, nullptr);
    for (int i = 0; i < 3; ++i) points->AddPoint();
    EXPECT_EQ(points->pointTxt->text, "3");
    // The pop is sampled while it runs; a second later the text must be back at exactly scale0, or
    // repeated points would let its size drift.
    StepSeconds(0.2);
    EXPECT_NE(points->pointTxtTrans->localScale(), points->scale0) << "popping";
    StepSeconds(1.0);
    EXPECT_EQ(points->pointTxtTrans->localScale(), points->scale0) << "the pop is over";

    // A load on chunk 1 is the next platform of the same level and keeps the points; on chunk 0 a
    // level begins and the text is emptied rather than set to "0".
    LevelManager::currentLevelChunkID = 1;
    levels->OnLevelLoadStarts.Raise();
    EXPECT_EQ(points->points, 3);
    EXPECT_EQ(points->pointTxt->text, "3");
    LevelManager::currentLevelChunkID = 0;
    levels->OnLevelLoadStarts.Raise();
    EXPECT_EQ(points->points, 0);
    EXPECT_TRUE(points->pointTxt->text.empty());
}

} // namespace
} // namespace Tarvik::testing
