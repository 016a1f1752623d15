/*
 * Checks AudioSource against a recording back end, so no sound device is involved. Each test sets
 * up a source, advances the world in fixed frames and then compares the source's own answers with
 * what the back end logged: the plays in order, the voices sounding now and the voices allocated.
 * The checks cover timing, voice reuse, volume and mute, enabling, and the release of voices.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioSource;
using engine::RecordingAudioBackend;

constexpr double frame = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
protected:
    void StepSeconds(double seconds) {
        // Rounded, because a quotient such as 0.5 / frame may fall just under 30 and truncation
        // would lose a step.
        for (long i = std::lround(seconds / frame); i > 0; --i) world.Step(frame);
    }

    // Order matters: the members below are built from the world, and it is destroyed after them.
    // The back end is registered before the source is created.
    engine::World world;
    RecordingAudioBackend& backend =
        world.services().Own<AudioBackend>(std::make_unique<RecordingAudioBackend>());
    engine::Entity& entity = world.CreateEntity("sfx");
    AudioSource& source = entity.AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> shootCar = AudioClip::Create("shootCar", 1.0f);
    std::shared_ptr<AudioClip> coin = AudioClip::Create("coin", 0.25f);
};

TEST_F(AudioSourceTest, PlayRecordsTheClipWithTheSourcesSettingsAndTheWorldsTime) {
    StepSeconds(0.5);
    source.clip = shootCar;
    source.SetPitch(1.025f);
    source.SetVolume(0.66f);
    source.Play();

    auto last = backend.Last();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->clip, "shootCar");
    EXPECT_FLOAT_EQ(last->pitch, 1.025f);
    EXPECT_FLOAT_EQ(last->volume, 0.66f);
    EXPECT_FALSE(last->loop);
    // The time is a sum of 30 frame steps, so it is compared with a tolerance.
    EXPECT_NEAR(last->time, 0.5, 1e-4);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayingAgainRestartsOnTheSameVoiceWithTheSecondCallsSettings) {
    source.clip = shootCar;
    source.Play();
    StepSeconds(0.5);
    source.SetVolume(0.4f);
    source.SetPitch(1.05f);
    source.Play();

    ASSERT_EQ(backend.Played().size(), 2u);
    EXPECT_EQ(backend.Played()[0].voice, backend.Played()[1].voice);
    EXPECT_EQ(backend.PlayingVoices(), 1) << "a source never layers its own clip";
    EXPECT_FLOAT_EQ(backend.Played()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(backend.Played()[1].pitch, 1.05f);

    // The restart at 1.05 lasts 0.952 s. After 0.9 s it still plays, although the first play would
    // have ended 0.4 s earlier; after 1.0 s it is over.
    StepSeconds(0.9); // past the first play's end, within the restarted one (1 s / 1.05)
    EXPECT_TRUE(source.isPlaying());
    StepSeconds(0.1);
    EXPECT_FALSE(source.isPlaying());
}

struct PlayLengthCase {
    const char* name;
    float length;
    float pitch;
    bool loop;
    double after;
    bool playing;
};

// Expected duration is length / pitch: 1 s at pitch 2 lasts 0.5 s, at 0.5 it lasts 2 s. The cases
// check at least three frames to either side of the end, so that rounding to whole frames cannot
// change the result.
TEST_F(AudioSourceTest, PlayingEndsAfterTheClipsLengthOverItsPitch) {
    const PlayLengthCase cases[] = {
        {"normal rate, just before the end", 1.0f, 1.0f, false, 0.95, true},
        {"normal rate, just after the end", 1.0f, 1.0f, false, 1.05, false},
        {"double rate, before half the length", 1.0f, 2.0f, false, 0.45, true},
        {"double rate, after half the length", 1.0f, 2.0f, false, 0.55, false},
        {"half rate plays twice as long", 1.0f, 0.5f, false, 1.9, true},
        {"half rate, after twice the length", 1.0f, 0.5f, false, 2.05, false},
        {"a loop does not end", 1.0f, 1.0f, true, 5.0, true},
        {"an empty clip never plays", 0.0f, 1.0f, false, 0.0, false},
    };
    for (const PlayLengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        source.clip = AudioClip::Create("clip", c.length);
        source.SetPitch(c.pitch);
        source.loop = c.loop;
        source.Play();
        StepSeconds(c.after);
        EXPECT_EQ(source.isPlaying(), c.playing);
        // All cases share one source; without this the looping case could still be sounding when
        // the empty clip is checked.
        source.Stop();
    }
}

TEST_F(AudioSourceTest, PitchChangedWhilePlayingOnlySlowsTheRestOfTheClip) {
    source.clip = shootCar;
    source.Play();
    StepSeconds(0.5);
    source.SetPitch(0.5f); // 0.5 s of clip left at half rate: 1 s more

    EXPECT_FLOAT_EQ(backend.PitchOf(backend.Last()->voice), 0.5f);
    // The clip should end 1.5 s after its start, and the checks fall at 1.4 s and 1.6 s. Ignoring
    // the new pitch would end it at 1.0 s and fail the first; applying it to the whole clip would
    // end it at 2.0 s and fail the second.
    StepSeconds(0.9);
    EXPECT_TRUE(source.isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopAndDisablingSilenceTheSource) {
    source.Stop(); // nothing played yet: harmless
    source.clip = shootCar;
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    // Asks the back end too, since the source could report silence while its voice went on.
    EXPECT_EQ(backend.PlayingVoices(), 0);
}

TEST_F(AudioSourceTest, OneShotsLayerOverThePlayedClipAndTakeTheScaledVolume) {
    source.clip = shootCar;
    source.SetVolume(0.8f);
    source.Play();
    source.PlayOneShot(coin, 0.5f);
    source.PlayOneShot(coin, 0.5f);

    EXPECT_EQ(backend.PlayingVoices(), 3);
    EXPECT_EQ(backend.CountOf("coin"), 2);
    // The one-shot scale multiplies the source volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(backend.Last()->volume, 0.4f);
    // Entry 0 is shootCar, so 1 and 2 are the two coins; different voices mean the second did not
    // cut off the first.
    EXPECT_NE(backend.Played()[1].voice, backend.Played()[2].voice);

    source.Play(); // restarts its own clip only
    EXPECT_EQ(backend.PlayingVoices(), 3);

    // A coin lasts 0.25 s, while shootCar, just restarted, has half a second left and keeps its
    // voice.
    StepSeconds(0.5); // the coins have ended: their voices are reused
    int voices = backend.AllocatedVoices();
    source.PlayOneShot(coin, 1.0f);
    EXPECT_EQ(backend.AllocatedVoices(), voices);

    source.Stop();
    EXPECT_EQ(backend.PlayingVoices(), 0) << "Stop silences the one-shots too";
}

TEST_F(AudioSourceTest, VolumeIsClampedAndAppliesToWhatIsPlaying) {
    source.clip = shootCar;
    source.Play();
    // The voice is taken once and the clip is never replayed, so each new volume must reach the
    // sound already playing.
    int voice = backend.Last()->voice;
    const struct {
        const char* name;
        float set;
        float expected;
    } cases[] = {{"below zero", -0.5f, 0.0f}, {"inside", 0.3f, 0.3f}, {"above one", 1.7f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.SetVolume(c.set);
        EXPECT_FLOAT_EQ(source.volume(), c.expected);
        EXPECT_FLOAT_EQ(backend.VolumeOf(voice), c.expected);
    }
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilentlyAndUnmutingRestoresItsVolume) {
    source.clip = shootCar;
    source.SetVolume(0.7f);
    source.SetMute(true);
    source.Play();
    int voice = backend.Last()->voice;
    EXPECT_FLOAT_EQ(backend.Last()->volume, 0.0f);
    // Muting only sets the voice's volume to 0; the clip still runs, and the source keeps 0.7 to
    // return to.
    EXPECT_TRUE(source.isPlaying());

    source.SetMute(false);
    EXPECT_FLOAT_EQ(backend.VolumeOf(voice), 0.7f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceBecomesEnabled) {
    // The fields are set after AddComponent(), so the source must not become enabled before
    // EndBuild(), or it would wake without its clip and playOnAwake.
    world.BeginBuild();
    engine::Entity& built = world.CreateEntity("built");
    AudioSource& awake = built.AddComponent<AudioSource>();
    awake.clip = shootCar;
    awake.playOnAwake = true;
    AudioSource& quiet = built.AddComponent<AudioSource>();
    quiet.clip = coin;
    world.EndBuild();

    EXPECT_TRUE(awake.isPlaying());
    EXPECT_FALSE(quiet.isPlaying()) << "playOnAwake is off by default";
    EXPECT_EQ(backend.CountOf("shootCar"), 1);

    // Becoming active again counts as waking, so the clip is played a second time.
    built.SetActive(false);
    built.SetActive(true);
    EXPECT_EQ(backend.CountOf("shootCar"), 2);
    EXPECT_EQ(backend.CountOf("coin"), 0);
}

TEST_F(AudioSourceTest, InactiveSourceRefusesToPlayAndSaysSo) {
    source.clip = shootCar;
    entity.SetActive(false);
    // Starts capturing after the deactivation, so the errors found below come from the two play
    // calls.
    engine::LogCapture capture;
    source.Play();
    source.PlayOneShot(coin);
    EXPECT_TRUE(backend.Played().empty());
    EXPECT_TRUE(capture.ContainsError("AudioSource.Play: the source on 'sfx' is disabled"));
    EXPECT_TRUE(capture.ContainsError("AudioSource.PlayOneShot: the source on 'sfx' is disabled"));
}

TEST_F(AudioSourceTest, NoClipPlaysNothingAndTakesNoVoice) {
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(backend.Played().empty());
    EXPECT_EQ(backend.AllocatedVoices(), 0);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceReleasesItsVoices) {
    source.clip = shootCar;
    source.Play();
    source.PlayOneShot(coin);
    // One voice for the source's own clip and one for the one-shot; both must be released.
    ASSERT_EQ(backend.AllocatedVoices(), 2);
    world.Destroy(&entity);
    // The release is checked after one more step, so the test does not require Destroy() to act at
    // once.
    world.Step(frame);
    EXPECT_EQ(backend.AllocatedVoices(), 0);
}

TEST_F(AudioSourceTest, ReplacedBackendGetsFreshVoicesAndTheOldOneIsLeftAlone) {
    source.clip = shootCar;
    source.Play();
    RecordingAudioBackend replacement;
    // The old back end is still read below, so this relies on the world keeping the one it owns
    // alive after the swap.
    world.services().Set<AudioBackend>(&replacement);

    EXPECT_FALSE(source.isPlaying()) << "the new back end plays nothing of ours yet";
    source.Play();
    EXPECT_EQ(replacement.CountOf("shootCar"), 1);
    EXPECT_EQ(replacement.AllocatedVoices(), 1);
    EXPECT_EQ(backend.CountOf("shootCar"), 1);

    world.Destroy(&entity);
    world.Step(frame);
    EXPECT_EQ(replacement.AllocatedVoices(), 0);
    EXPECT_EQ(backend.AllocatedVoices(), 1) << "voices of a replaced back end are not released through it";
    // The replacement is a local and dies before the fixture's world, which must not be left
    // pointing at it.
    world.services().Set<AudioBackend>(nullptr);
}

} // namespace
