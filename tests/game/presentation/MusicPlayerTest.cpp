/*
 * Follows the music volume through one session: main menu, play, a sound effect, and the sound
 * switch off and on. The volume glides towards a target, so most checks first wait with Settle,
 * and each stage starts from the state the one before left.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "game/presentation/FallingBallSfxManager.h"
#include "game/presentation/MusicPlayer.h"
#include "game/track/Train.h"

#include <gtest/gtest.h>

namespace Tarvik::testing {
namespace {

class MusicPlayerTest : public MainSceneWorld {
protected:
    MusicPlayerTest() {
        FinishLoad();
        music = world.FindObjectOfType<MusicPlayer>();
        sfx = FallingBallSfxManager::Instance();
    }
    // Long enough for the glide to arrive and for short effects to end.
    void Settle() { StepSeconds(2.5); }

    MusicPlayer* music = nullptr;
    FallingBallSfxManager* sfx = nullptr;
};

TEST_F(MusicPlayerTest, LouderOnTheMenusQuieterInPlayDuckedUnderEffectsAndOffWithTheSoundSwitch) {
    ASSERT_TRUE(music && sfx);
    ASSERT_TRUE(music->clip && music->clip->hasSamples());
    Settle();
    EXPECT_NEAR(music->volume(), music->menuVolume, 0.01f) << "the main menu";

    for (const auto& link : Layout()->levelPlatforms)
        for (const auto& train : link->trains1)
            if (train) train->enabledTrain = false;
    // The press is held for one frame before the release, so the game sees both and the run
    // starts.
    Press(540.0f, 960.0f);
    Step();
    Release();
    Settle();
    ASSERT_LT(music->playVolume, music->menuVolume);
    EXPECT_LT(music->volume(), music->menuVolume) << "in play";
    // An effect may still be ducking the music here, so the floor is the ducked play volume, less
    // a small tolerance.
    EXPECT_GE(music->volume(), music->playVolume * music->duckFactor - 0.01f);

    sfx->PlaySound(FallingBallSfxManager::ClipType::levelWin);
    // Reads the target, because no frame has passed and the volume itself has not moved yet.
    EXPECT_LT(music->TargetVolume(), music->playVolume) << "ducked while an effect sounds";

    sfx->SwitchSoundEnabled();
    Settle();
    EXPECT_LT(music->volume(), 0.01f) << "the sound switch turns it off";
    sfx->SwitchSoundEnabled();
    Step();
    EXPECT_LT(music->volume(), 0.1f) << "and back on it glides in, no jump";
}

} // namespace
} // namespace Tarvik::testing
