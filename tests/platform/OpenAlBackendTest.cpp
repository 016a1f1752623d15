/*
 * Drives the OpenAL back end through its integer voices and checks what can be observed from
 * outside: whether a voice plays, its pitch and volume, how many sources and buffers exist, and
 * what is logged. Each test gets a newly opened back end, and the previous one must be closed by
 * then, since a second one is refused while the first is open. Playback runs in real time, so the
 * tests rely on clip lengths and on polling. One test goes through the engine's audio source
 * instead of calling the back end directly.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ToneSynth.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/openal/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <thread>

namespace platform {
namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::ToneSynth;

// Runs on OpenAL Soft's null driver: it mixes in real time but needs no sound hardware.
class OpenAlBackendTest : public ::testing::Test {
protected:
    // The 0 passed to setenv keeps a driver that is already set. The variable has to be in place
    // before Open, because OpenAL Soft reads its driver choice at its first call in the process.
    void SetUp() override {
        // The test environment sets it already; this keeps a run of the binary by hand working too.
        setenv("ALSOFT_DRIVERS", "null", 0);
        backend = OpenAlAudioBackend::Open();
        ASSERT_NE(backend, nullptr) << "OpenAL Soft's null driver should always open";
    }

    // Polls, so a slow machine only makes the test wait longer; false if still playing after 2 s.
    bool EndsWithin2s(int voice) const {
        for (int i = 0; i < 200 && backend->IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Asks once more, so a voice that ended during the last sleep still counts as ended.
        return !backend->IsPlaying(voice);
    }

    std::unique_ptr<OpenAlAudioBackend> backend;
    // The lengths matter: beep lasts 0.05 s and hum 1 s, so a test can see one end while the other
    // still plays.
    std::shared_ptr<AudioClip> beep = ToneSynth::Tone("beep", 880.0f, 0.05f, 0.5f);
    std::shared_ptr<AudioClip> hum = ToneSynth::Tone("hum", 110.0f, 1.0f, 0.5f);
};

TEST_F(OpenAlBackendTest, VoicePlaysUntilItsClipEndsOrIsStopped) {
    const int quick = backend->AllocateVoice();
    const int slow = backend->AllocateVoice();
    backend->Play(quick, *beep, 1.0f, 1.0f, false);
    backend->Play(slow, *hum, 1.0f, 1.0f, false);
    EXPECT_TRUE(backend->IsPlaying(quick));
    EXPECT_TRUE(backend->IsPlaying(slow));

    EXPECT_TRUE(EndsWithin2s(quick));
    // Beep should be noticed as over after some 50 ms, well inside hum's 1000 ms.
    EXPECT_TRUE(backend->IsPlaying(slow)) << "the other voice's longer clip still plays";
    backend->Stop(slow);
    EXPECT_FALSE(backend->IsPlaying(slow));

    backend->Play(quick, *beep, 1.0f, 1.0f, false);
    EXPECT_TRUE(backend->IsPlaying(quick)) << "a finished voice plays again";
}

TEST_F(OpenAlBackendTest, LoopingVoiceOutlastsItsClipUntilStopped) {
    const int voice = backend->AllocateVoice();
    auto tick = ToneSynth::Tone("tick", 1000.0f, 0.02f);
    backend->Play(voice, *tick, 1.0f, 1.0f, true);
    // Six times the length of the 20 ms clip, so a voice that did not loop would have ended by
    // now.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));

    // The next play decides looping afresh.
    backend->Play(voice, *tick, 1.0f, 1.0f, false);
    EXPECT_TRUE(EndsWithin2s(voice));
}

TEST_F(OpenAlBackendTest, ReleasedVoicesAndTheirSourcesAreReused) {
    const int first = backend->AllocateVoice();
    const int second = backend->AllocateVoice();
    ASSERT_NE(first, AudioBackend::noVoice);
    ASSERT_NE(second, AudioBackend::noVoice);
    EXPECT_NE(first, second);

    // Looped, so it cannot simply run out; only the release can silence it.
    backend->Play(first, *hum, 1.0f, 1.0f, true);
    backend->ReleaseVoice(first);
    EXPECT_FALSE(backend->IsPlaying(first)) << "releasing stops the voice";

    const int again = backend->AllocateVoice();
    EXPECT_EQ(again, first);
    EXPECT_EQ(backend->SourceCount(), 2) << "no new AL source for a reused voice";
    EXPECT_FALSE(backend->IsPlaying(again));

    backend->ReleaseVoice(second);
    backend->ReleaseVoice(again);
    // The two released voices serve two of these five requests and the other three need new
    // sources: 2 + 3 = 5.
    for (int i = 0; i < 5; ++i) backend->AllocateVoice();
    EXPECT_EQ(backend->SourceCount(), 5);
}

TEST_F(OpenAlBackendTest, PitchAndVolumeAreClampedToTheirRanges) {
    // The given number is tried both as a pitch and as a volume. For example 6 stays 6 as a pitch
    // but becomes 1 as a volume, and a NaN turns into pitch 1 and volume 0.
    struct Case {
        const char* name;
        float given;
        float pitch;
        float volume;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"in range", 1.025f, 1.025f, 1.0f},
        {"raised launch pitch", 6.0f, 6.0f, 1.0f},
        {"at the mixer's limit", 10.0f, 10.0f, 1.0f},
        {"just above it", 10.5f, 10.0f, 1.0f},
        {"far above", 20.0f, OpenAlAudioBackend::maxPitch, 1.0f},
        {"small", 0.5f, 0.5f, 0.5f},
        {"zero", 0.0f, OpenAlAudioBackend::minPitch, 0.0f},
        {"negative", -1.0f, OpenAlAudioBackend::minPitch, 0.0f},
        {"not a number", nan, 1.0f, 0.0f},
    };
    engine::LogCapture capture;
    // One voice gets the values through Play, the other through the setters while it is playing;
    // both ways must clamp alike.
    const int played = backend->AllocateVoice();
    const int adjusted = backend->AllocateVoice();
    backend->Play(adjusted, *hum, 0.3f, 1.0f, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->Play(played, *hum, c.given, c.given, true);
        EXPECT_FLOAT_EQ(backend->PitchOf(played), c.pitch);
        EXPECT_FLOAT_EQ(backend->VolumeOf(played), c.volume);
        backend->SetPitch(adjusted, c.given);
        backend->SetVolume(adjusted, c.given);
        EXPECT_FLOAT_EQ(backend->PitchOf(adjusted), c.pitch);
        EXPECT_FLOAT_EQ(backend->VolumeOf(adjusted), c.volume);
    }
    EXPECT_EQ(capture.CountErrors(), 0) << "a clamped value never reaches OpenAL as an invalid one";
}

TEST_F(OpenAlBackendTest, ClipWithoutSamplesPlaysNothingAndIsLoggedOnce) {
    engine::LogCapture capture;
    auto silent = AudioClip::Create("silent", 1.0f);
    const int voice = backend->AllocateVoice();
    // Gives the voice something to play, so the empty clip has a sound to cut off.
    backend->Play(voice, *hum, 1.0f, 1.0f, false);

    backend->Play(voice, *silent, 1.0f, 1.0f, false);
    EXPECT_FALSE(backend->IsPlaying(voice)) << "it still cuts off what the voice played";
    backend->Play(voice, *silent, 1.0f, 1.0f, true);
    EXPECT_FALSE(backend->IsPlaying(voice));

    EXPECT_TRUE(capture.Contains("Clip 'silent' has no samples; it plays nothing"));
    // Two plays of the same empty clip leave a single line, and nothing else may be logged either.
    EXPECT_EQ(capture.Lines().size(), 1u);
    backend->Play(voice, *hum, 1.0f, 1.0f, false);
    EXPECT_TRUE(backend->IsPlaying(voice));
}

TEST_F(OpenAlBackendTest, EachClipIsUploadedOnceAndNeverMistakenForAnother) {
    const int a = backend->AllocateVoice();
    const int b = backend->AllocateVoice();
    // Six plays on two voices share one buffer, because the samples belong to the clip and not to
    // the voice.
    for (int i = 0; i < 3; ++i) {
        backend->Play(a, *beep, 1.0f, 1.0f, false);
        backend->Play(b, *beep, 1.0f, 1.0f, false);
    }
    EXPECT_EQ(backend->BufferCount(), 1);
    backend->Play(b, *hum, 1.0f, 1.0f, false);
    EXPECT_EQ(backend->BufferCount(), 2);

    // A new clip built where a freed one lived must not play the old sound.
    std::optional<AudioClip> slot;
    // The optional keeps its value in place, so the second emplace builds the new clip at the
    // address of the destroyed one. A lookup by address alone would find the old buffer.
    slot.emplace("first", std::vector<float>(100, 0.5f), 44100);
    backend->Play(a, *slot, 1.0f, 1.0f, false);
    slot.emplace("second", std::vector<float>(200, -0.5f), 44100);
    backend->Play(a, *slot, 1.0f, 1.0f, false);
    // Beep, hum, first and second: the buffer of the destroyed clip is still counted.
    EXPECT_EQ(backend->BufferCount(), 4);
}

TEST_F(OpenAlBackendTest, UnknownVoicesAreLoggedAndIgnored) {
    engine::LogCapture capture;
    const int released = backend->AllocateVoice();
    backend->ReleaseVoice(released);
    // Three ways to be unknown: the no-voice value, a voice already given back and a number never
    // handed out.
    for (int voice : {AudioBackend::noVoice, released, 99}) {
        SCOPED_TRACE(voice);
        // Makes the error count below cover this voice only.
        capture.Clear();
        backend->Play(voice, *beep, 1.0f, 1.0f, false);
        backend->SetPitch(voice, 2.0f);
        backend->Stop(voice);
        EXPECT_FALSE(backend->IsPlaying(voice));
        EXPECT_TRUE(capture.ContainsError("OpenAlAudioBackend.Play: voice " + std::to_string(voice) +
                                          " is not allocated"));
        // Four calls but three errors: asking whether an unknown voice plays is answered with
        // false and not logged.
        EXPECT_EQ(capture.CountErrors(), 3);
    }
}

TEST_F(OpenAlBackendTest, SecondOpenWhileOneIsOpenIsRefused) {
    engine::LogCapture capture;
    // The fixture already holds an open back end, so this must give null.
    EXPECT_EQ(OpenAlAudioBackend::Open(), nullptr);
    EXPECT_TRUE(capture.ContainsError("OpenAlAudioBackend.Open: an OpenAL context is already current"));
    const int voice = backend->AllocateVoice();
    backend->Play(voice, *beep, 1.0f, 1.0f, false);
    EXPECT_TRUE(backend->IsPlaying(voice)) << "the open back end is untouched";
}

TEST_F(OpenAlBackendTest, ReopensAfterClose) {
    backend->Play(backend->AllocateVoice(), *hum, 1.0f, 1.0f, true);
    // Has to be a step of its own. Assigning directly would run Open before the old back end is
    // closed, and it would be refused.
    backend.reset();
    backend = OpenAlAudioBackend::Open();
    ASSERT_NE(backend, nullptr);
    const int voice = backend->AllocateVoice();
    backend->Play(voice, *beep, 1.0f, 1.0f, false);
    EXPECT_TRUE(backend->IsPlaying(voice));
}

TEST_F(OpenAlBackendTest, AudioSourcesPlayThroughIt) {
    engine::World world;
    // The world gets a plain pointer; the fixture still owns the back end, which outlives this
    // local world.
    world.services().Set<AudioBackend>(backend.get());
    auto& source = world.CreateEntity("speaker").AddComponent<engine::AudioSource>();
    source.clip = hum;
    source.SetVolume(0.25f);
    source.SetPitch(1.5f);
    source.Play();
    source.PlayOneShot(beep);
    EXPECT_TRUE(source.isPlaying());
    // The clip and the one-shot sound together, so each needs a source of its own.
    EXPECT_EQ(backend->SourceCount(), 2);
    // Above the limit, and set while both sounds run: the change must reach the one-shot as well
    // and arrive clamped.
    source.SetPitch(12.0f);
    // Relies on a new back end numbering its voices from 0.
    for (int voice = 0; voice < 2; ++voice) {
        EXPECT_FLOAT_EQ(backend->PitchOf(voice), OpenAlAudioBackend::maxPitch);
        EXPECT_FLOAT_EQ(backend->VolumeOf(voice), 0.25f);
    }
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

} // namespace
} // namespace platform
