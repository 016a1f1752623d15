/*
 * Drives a backend that keeps a list of the plays it was asked for, so sound can be checked
 * without hearing it. A voice number has to come from AllocateVoice before Play or SetPitch will
 * take it, and it goes back with ReleaseVoice. Declaring a World changes which backend
 * AudioBackend::Current returns, so the tests that need no world first assert that none is
 * current. Clip lengths are checked here too.
 */
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::RecordingAudioBackend;

TEST(RecordingAudioBackendTest, CountsFindsTheLastAndClearsWhatPlayed) {
    engine::World world;
    RecordingAudioBackend backend;
    AudioClip horn("trainHorn1", 2.0f);
    AudioClip coin("coin", 0.2f);
    int a = backend.AllocateVoice();
    int b = backend.AllocateVoice();
    EXPECT_FALSE(backend.Last());

    // The plays are interleaved so that list order, voice order and name counts differ: entry 1 is
    // the coin on b, while the last entry is the horn on a at 0.15.
    backend.Play(a, horn, 0.1f, 1.0f, false);
    backend.Play(b, coin, 0.66f, 1.3f, true);
    backend.Play(a, horn, 0.15f, 1.0f, false);

    EXPECT_EQ(backend.CountOf("trainHorn1"), 2);
    EXPECT_EQ(backend.CountOf("coin"), 1);
    EXPECT_EQ(backend.CountOf("explosion"), 0);
    ASSERT_TRUE(backend.Last());
    EXPECT_EQ(backend.Last()->voice, a);
    EXPECT_FLOAT_EQ(backend.Last()->volume, 0.15f);
    EXPECT_TRUE(backend.Played()[1].loop);

    backend.Clear();
    EXPECT_TRUE(backend.Played().empty());
    EXPECT_TRUE(backend.IsPlaying(a)) << "clearing the record does not stop the voices";
}

TEST(RecordingAudioBackendTest, ReleasedVoicesStopAndTheirNumbersAreReused) {
    engine::World world;
    RecordingAudioBackend backend;
    AudioClip clip("scoreUp", 1.0f);
    int a = backend.AllocateVoice();
    int b = backend.AllocateVoice();
    EXPECT_NE(a, b);
    backend.Play(a, clip, 1.0f, 1.0f, true);

    backend.ReleaseVoice(a);
    EXPECT_FALSE(backend.IsPlaying(a));
    EXPECT_EQ(backend.AllocatedVoices(), 1);
    // Only b is still held, so the freed number comes back. The looping play started on it would
    // still show in IsPlaying if releasing had not ended it.
    int c = backend.AllocateVoice();
    EXPECT_EQ(c, a);
    EXPECT_FALSE(backend.IsPlaying(c)) << "a reused voice starts silent";
}

TEST(RecordingAudioBackendTest, VoicesNeverAllocatedAreRefusedWithAnError) {
    engine::World world;
    RecordingAudioBackend backend;
    AudioClip clip("loose", 1.0f);
    engine::LogCapture capture;

    backend.Play(3, clip, 1.0f, 1.0f, false);
    backend.SetPitch(AudioBackend::noVoice, 2.0f);

    EXPECT_TRUE(backend.Played().empty());
    EXPECT_FALSE(backend.IsPlaying(3));
    EXPECT_TRUE(capture.ContainsError("RecordingAudioBackend.Play: voice 3 is not allocated"));
    EXPECT_TRUE(capture.ContainsError("RecordingAudioBackend.SetPitch: voice -1 is not allocated"));
}

TEST(RecordingAudioBackendTest, WithoutAWorldPlaysAreNumberedAndTheClockStandsStill) {
    ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
    RecordingAudioBackend backend;
    AudioClip clip("levelWin", 0.5f);
    int voice = backend.AllocateVoice();
    backend.Play(voice, clip, 1.0f, 1.0f, false);
    backend.Play(voice, clip, 1.0f, 1.0f, false);

    EXPECT_DOUBLE_EQ(backend.Played()[0].time, 0.0);
    EXPECT_DOUBLE_EQ(backend.Played()[1].time, 1.0);
    // The clip lasts 0.5 s and the second play is stamped 1.0, yet the voice still counts as
    // playing: the stamps are play numbers, not seconds, and it takes Stop to end it.
    EXPECT_TRUE(backend.IsPlaying(voice));
    backend.Stop(voice);
    EXPECT_FALSE(backend.IsPlaying(voice));
}

TEST(AudioClipTest, LengthComesFromTheSamplesWhenThereAreAny) {
    auto plain = AudioClip::Create("fireworks1", 1.5f);
    EXPECT_FALSE(plain->hasSamples());
    EXPECT_FLOAT_EQ(plain->length(), 1.5f);

    // 22050 samples at 44100 per second make 0.5 s.
    auto sampled = AudioClip::FromSamples("coin", std::vector<float>(22050, 0.0f), 44100);
    EXPECT_TRUE(sampled->hasSamples());
    EXPECT_EQ(sampled->sampleRate(), 44100);
    EXPECT_FLOAT_EQ(sampled->length(), 0.5f);
    // A rate of 0 must give length 0 rather than the result of a division by zero.
    EXPECT_FLOAT_EQ(AudioClip("bad", std::vector<float>(10, 0.0f), 0).length(), 0.0f);
}

TEST(AudioBackendServiceTest, AWorldWithoutABackendGetsARecordingOneThatStaysItsOwn) {
    engine::World world;
    AudioBackend& first = AudioBackend::Current();
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(&first), nullptr);
    EXPECT_EQ(&AudioBackend::In(world), &first);
    EXPECT_EQ(world.services().Get<AudioBackend>(), &first);

    RecordingAudioBackend mine;
    world.services().Set<AudioBackend>(&mine);
    EXPECT_EQ(&AudioBackend::Current(), &mine);
    // mine is declared after world and so is destroyed first; clearing the slot keeps world from
    // holding a pointer to a dead backend.
    world.services().Set<AudioBackend>(nullptr);
}

TEST(AudioBackendServiceTest, WithoutAWorldASharedInstanceAnswers) {
    ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
    AudioBackend& shared = AudioBackend::Current();
    EXPECT_EQ(&AudioBackend::Current(), &shared);
    {
        engine::World world;
        EXPECT_NE(&AudioBackend::Current(), &shared) << "a world keeps its own";
    }
}

} // namespace
