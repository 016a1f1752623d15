#include "game/presentation/FallingBallSfxManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/RecordingVibration.h"
#include "engine/settings/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tarvik {
namespace {

using ClipType = FallingBallSfxManager::ClipType;

constexpr double frame = 1.0 / 60.0;

// The order must follow ClipType, since NameOf indexes this table by the enum value and Begin
// creates clip i from entry i. Too many names would not compile, but too few would leave null
// pointers at the end.
const char* const clipNames[FallingBallSfxManager::clipTypeCount] = {
    "scoreUp",    "switchSound", "loose",        "fireworks1",       "fireworks2", "fireworks3",
    "trainHorn1", "trainHorn2",  "trainHorn3",   "carDrift",         "explosion",  "shootCar",
    "levelWin",   "coin",        "lotteryBlink", "dailyBonusReward",
};

const char* NameOf(ClipType type) { return clipNames[static_cast<int>(type)]; }

// A main-scene stand-in: the manager with one named clip per type and two indicators per group,
// over a recording mixer, a recording motor and an in-memory store. Indicators start in the wrong
// state so only the manager's refresh can put them right.
class FallingBallSfxManagerTest : public ::testing::Test {
protected:
    // Runs the first frame (the manager's set-up) with whatever the store holds by then.
    void Begin(int clipCount = FallingBallSfxManager::clipTypeCount) {
        // A smaller count leaves out the last types: Begin(3) supplies scoreUp, switchSound and
        // loose and nothing else. Each clip lasts half a second, so clips started in the same
        // frame overlap.
        for (int i = 0; i < clipCount; ++i)
            sfx.clips.push_back(engine::AudioClip::Create(clipNames[i], 0.5f));
        sfx.sfxOnEntities = Indicators("sfxOn", false);
        sfx.sfxOffEntities = Indicators("sfxOff", true);
        sfx.vibrationOnEntities = Indicators("vibrationOn", false);
        sfx.vibrationOffEntities = Indicators("vibrationOff", true);
        // Must come last, because the manager works from the clips, the indicator lists and the
        // store as they stand in this frame.
        world.Step(frame);
    }

    // Two indicators per group, so a refresh that stops after the first is caught. The suffix
    // gives names such as sfxOnA and sfxOnB, which show up in failure messages.
    std::vector<engine::Ref<engine::Entity>> Indicators(const std::string& name, bool active) {
        std::vector<engine::Ref<engine::Entity>> group;
        for (const char* suffix : {"A", "B"}) {
            engine::Entity& indicator = world.CreateEntity(name + suffix);
            indicator.SetActive(active);
            group.emplace_back(indicator);
        }
        return group;
    }

    // Every indicator of the pair shows `on`: the "on" group active, the "off" group hidden.
    static void ExpectShows(const std::vector<engine::Ref<engine::Entity>>& onGroup,
                            const std::vector<engine::Ref<engine::Entity>>& offGroup, bool on) {
        for (const auto& entity : onGroup) EXPECT_EQ(entity->activeSelf(), on) << entity->name();
        for (const auto& entity : offGroup) EXPECT_EQ(entity->activeSelf(), !on) << entity->name();
    }

    // With no value the key stays absent, which is not the same as storing 0: an absent switch
    // reads as on, a stored 0 as off.
    void Store(const char* key, std::optional<int> value) {
        if (value) store.SetInt(key, *value);
    }

    // Members are built in the order they are declared. The world comes first because it owns the
    // services and entities below, and the services come before the manager so that they are there
    // when it is added.
    engine::World world;
    // Registered under the interface the manager uses, while the reference keeps the recording
    // type so that tests can query it.
    engine::RecordingAudioBackend& audio =
        world.services().Own<engine::AudioBackend>(std::make_unique<engine::RecordingAudioBackend>());
    engine::RecordingVibration& motor =
        world.services().Own<engine::Vibration>(std::make_unique<engine::RecordingVibration>());
    engine::SettingsStore& store =
        world.services().Own<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
    engine::Entity& managerEntity = world.CreateEntity("sfx");
    FallingBallSfxManager& sfx = managerEntity.AddComponent<FallingBallSfxManager>();
};

TEST_F(FallingBallSfxManagerTest, SetUpGivesEveryClipASourceOfItsOwnOnTheManager) {
    Begin();
    ASSERT_EQ(sfx.audioSources.size(), sfx.clips.size());
    // A set drops duplicates, so it would be smaller than the clip list if two clips shared a
    // source.
    std::set<engine::AudioSource*> distinct(sfx.audioSources.begin(), sfx.audioSources.end());
    EXPECT_EQ(distinct.size(), sfx.clips.size());
    for (size_t i = 0; i < sfx.clips.size(); ++i) {
        SCOPED_TRACE(clipNames[i]);
        ASSERT_NE(sfx.audioSources[i], nullptr);
        EXPECT_EQ(&sfx.audioSources[i]->entity(), &managerEntity);
        EXPECT_EQ(sfx.audioSources[i]->clip, sfx.clips[i]);
    }
}

TEST_F(FallingBallSfxManagerTest, PlaysTheClipOfItsTypeWithTheGivenVolumeAndPitch) {
    Begin();
    struct Case {
        const char* name;
        ClipType clip;
        float volume;
        float pitch;
    };
    const Case cases[] = {
        {"second launch", ClipType::shootCar, 1.0f, 1.025f},
        {"coin pick-up", ClipType::coin, 0.66f, 1.1f},
        {"drift", ClipType::carDrift, 0.35f, 1.0f},
        {"count-up step", ClipType::scoreUp, 0.5f, 0.9075f},
        {"quiet explosion", ClipType::explosion, 0.2f, 1.0f},
        {"last lottery flash keeps its pitch", ClipType::lotteryBlink, 1.0f, 6.0f},
        {"loudest horn", ClipType::trainHorn3, 0.15f, 1.0f},
    };
    // Collects the voice of each play. No frame is stepped inside the loop, so all seven
    // half-second clips are still sounding when they are counted below.
    std::set<int> voices;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sfx.PlaySound(c.clip, c.volume, c.pitch);
        const auto last = audio.Last();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->clip, NameOf(c.clip));
        EXPECT_FLOAT_EQ(last->volume, c.volume);
        EXPECT_FLOAT_EQ(last->pitch, c.pitch);
        voices.insert(last->voice);
    }
    EXPECT_EQ(voices.size(), std::size(cases)) << "each clip type on a voice of its own";
    EXPECT_EQ(audio.PlayingVoices(), static_cast<int>(std::size(cases))) << "different clips sound together";
}

TEST_F(FallingBallSfxManagerTest, TheShortCallPlaysAtFullVolumeAndNormalPitch) {
    Begin();
    // Leaves odd settings on the source first. A short call that merely kept the last volume and
    // pitch would then fail.
    sfx.PlaySound(ClipType::shootCar, 0.3f, 1.5f);
    sfx.PlaySound(ClipType::shootCar);
    const auto last = audio.Last();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->clip, "shootCar");
    EXPECT_FLOAT_EQ(last->volume, 1.0f);
    EXPECT_FLOAT_EQ(last->pitch, 1.0f);
}

TEST_F(FallingBallSfxManagerTest, PlayingAClipAgainRestartsItWithTheSecondCallsSettings) {
    Begin();
    sfx.PlaySound(ClipType::shootCar, 1.0f, 1.0f);
    // One frame is far shorter than the half-second clip, so the first play is still sounding when
    // the second begins.
    world.Step(frame);
    sfx.PlaySound(ClipType::shootCar, 0.5f, 1.05f);

    // Asserted rather than expected, because the two entries are indexed below.
    ASSERT_EQ(audio.CountOf("shootCar"), 2);
    const auto& played = audio.Played();
    EXPECT_EQ(played[0].voice, played[1].voice);
    EXPECT_EQ(audio.PlayingVoices(), 1) << "a clip never layers over itself";
    EXPECT_FLOAT_EQ(audio.VolumeOf(played[1].voice), 0.5f);
    EXPECT_FLOAT_EQ(audio.PitchOf(played[1].voice), 1.05f);
}

TEST_F(FallingBallSfxManagerTest, SoundOffBlocksNewClipsButLetsPlayingOnesFinish) {
    Begin();
    sfx.PlaySound(ClipType::levelWin);
    sfx.SwitchSoundEnabled();
    // Cleared after the switch, because the press itself records a click. Anything recorded from
    // here on comes from the two calls below.
    audio.Clear();

    sfx.PlaySound(ClipType::coin, 0.66f, 1.0f);
    sfx.PlaySound(ClipType::explosion);
    EXPECT_TRUE(audio.Played().empty());
    // Asks the source directly, since the record of its start has just been cleared.
    EXPECT_TRUE(sfx.audioSources[static_cast<int>(ClipType::levelWin)]->isPlaying());
}

TEST_F(FallingBallSfxManagerTest, SwitchesAreReadFromTheStoreOnEveryCall) {
    Begin();
    // Written straight to the store, without telling the manager, so a flag cached at set-up would
    // be caught.
    store.SetInt("sfxEnabled", 0);
    sfx.PlaySound(ClipType::coin);
    EXPECT_EQ(audio.CountOf("coin"), 0);
    EXPECT_FALSE(sfx.sfxEnabled());

    store.SetInt("sfxEnabled", 1);
    sfx.PlaySound(ClipType::coin);
    EXPECT_EQ(audio.CountOf("coin"), 1);

    store.SetInt("vibrationEnabled", 0);
    EXPECT_FALSE(sfx.vibrationEnabled());
    // The setter is checked through the store, which shows that the value is written there and not
    // just kept in the manager.
    sfx.SetVibrationEnabled(true);
    EXPECT_EQ(store.GetInt("vibrationEnabled"), 1);
}

// One press of either switch from each stored state. The click is asked for before the switch
// flips, so it sounds exactly when sound was on before the press.
TEST_F(FallingBallSfxManagerTest, EachSwitchPressStoresTheOppositeClicksAndPulses) {
    enum class Press { sound, vibration };
    struct Case {
        const char* name;
        Press press;
        std::optional<int> storedSfx;
        std::optional<int> storedVibration;
        int storedAfter;
        bool clicks;
        bool pulses;
    };
    // An absent key or a 1 reads as on, and other numbers read as off. A stored 2 therefore
    // becomes 1 on the next press, not 0. The click follows the sound switch as it was before the
    // press, whichever switch is pressed. The pulse follows the result: it comes when vibration
    // has just been turned on, and a press of the sound switch gives none.
    const Case cases[] = {
        {"sound off: the click is still heard", Press::sound, std::nullopt, std::nullopt, 0, true, false},
        {"sound on: silent", Press::sound, 0, std::nullopt, 1, false, false},
        {"sound stored as 2 reads off, turns on", Press::sound, 2, std::nullopt, 1, false, false},
        {"vibration off: click, no pulse", Press::vibration, std::nullopt, std::nullopt, 0, true, false},
        {"vibration on: click and a pulse", Press::vibration, 1, 0, 1, true, true},
        {"vibration stored as 2 reads off, turns on", Press::vibration, 1, 2, 1, true, true},
        {"vibration on with sound off: a pulse, no click", Press::vibration, 0, 0, 1, false, true},
    };
    // Set up once for all cases. Rewriting the store between them is enough, because the manager
    // reads its switches on each call.
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiped first, so that a case with no stored value really finds the key absent and not
        // left over from the case before.
        store.DeleteAll();
        Store("sfxEnabled", c.storedSfx);
        Store("vibrationEnabled", c.storedVibration);
        audio.Clear();
        motor.Clear();

        if (c.press == Press::sound) {
            sfx.SwitchSoundEnabled();
            // The fallback of -1 matches neither expected value, so a press that stored nothing
            // fails here.
            EXPECT_EQ(store.GetInt("sfxEnabled", -1), c.storedAfter);
            ExpectShows(sfx.sfxOnEntities, sfx.sfxOffEntities, c.storedAfter == 1);
        } else {
            sfx.SwitchVibrationEnabled();
            EXPECT_EQ(store.GetInt("vibrationEnabled", -1), c.storedAfter);
            ExpectShows(sfx.vibrationOnEntities, sfx.vibrationOffEntities, c.storedAfter == 1);
        }
        EXPECT_EQ(audio.CountOf("switchSound"), c.clicks ? 1 : 0);
        // The total is checked as well as the click count, so a press that plays some other clip
        // fails too.
        EXPECT_EQ(audio.Played().size(), c.clicks ? 1u : 0u);
        // Asserted, since the first pulse is indexed below.
        ASSERT_EQ(motor.Pulses().size(), c.pulses ? 1u : 0u);
        if (c.pulses) {
            EXPECT_EQ(motor.Pulses()[0].milliseconds, 20);
            EXPECT_EQ(motor.Pulses()[0].amplitude, 1);
            EXPECT_TRUE(motor.Pulses()[0].cancelledFirst);
        }
    }
}

TEST_F(FallingBallSfxManagerTest, PressingASwitchLeavesTheOtherAlone) {
    Begin();
    // Nothing is stored yet, so both switches start on. This press turns sound off, and vibration
    // must still read as on.
    sfx.SwitchSoundEnabled();
    EXPECT_TRUE(sfx.vibrationEnabled());
    ExpectShows(sfx.vibrationOnEntities, sfx.vibrationOffEntities, true);
    // Pressed while sound is off, to show that the vibration switch does not bring the sound back.
    sfx.SwitchVibrationEnabled();
    EXPECT_FALSE(sfx.sfxEnabled());
    ExpectShows(sfx.sfxOnEntities, sfx.sfxOffEntities, false);
}

TEST_F(FallingBallSfxManagerTest, SlightVibrationCancelsThenPulsesOnce) {
    Begin();
    sfx.SlightVibration();
    // Nothing clears the motor beforehand, so a count of 1 also shows that set-up did not touch
    // it.
    EXPECT_EQ(motor.CancelCount(), 1);
    ASSERT_EQ(motor.Pulses().size(), 1u);
    EXPECT_EQ(motor.Pulses()[0].milliseconds, 20);
    EXPECT_EQ(motor.Pulses()[0].amplitude, 1);
    EXPECT_TRUE(motor.Pulses()[0].cancelledFirst);
}

TEST_F(FallingBallSfxManagerTest, MissingClipsPlayNothingAndSayWhy) {
    engine::LogCapture capture;
    // Clips 0 to 2 exist, so coin, number 13, has no source, while loose, number 2, is the last
    // that does.
    Begin(3);
    sfx.PlaySound(ClipType::coin);
    EXPECT_TRUE(audio.Played().empty());
    EXPECT_TRUE(capture.ContainsError("FallingBallSfxManager: no audio source for clip 13"));
    sfx.PlaySound(ClipType::loose);
    EXPECT_EQ(audio.CountOf("loose"), 1);
}

// One stored state and what it should read as. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct FirstFrameCase {
    const char* name;
    std::optional<int> storedSfx;
    std::optional<int> storedVibration;
    bool sfxOn;
    bool vibrationOn;
};

class FallingBallSfxManagerFirstFrameTest : public FallingBallSfxManagerTest,
                                            public ::testing::WithParamInterface<FirstFrameCase> {};

TEST_P(FallingBallSfxManagerFirstFrameTest, IndicatorsShowTheStoredSwitches) {
    const FirstFrameCase& c = GetParam();
    // Stored before Begin, unlike in the switch test above, so that the first frame alone has to
    // bring the indicators into line.
    Store("sfxEnabled", c.storedSfx);
    Store("vibrationEnabled", c.storedVibration);
    Begin();
    EXPECT_EQ(sfx.sfxEnabled(), c.sfxOn);
    EXPECT_EQ(sfx.vibrationEnabled(), c.vibrationOn);
    ExpectShows(sfx.sfxOnEntities, sfx.sfxOffEntities, c.sfxOn);
    ExpectShows(sfx.vibrationOnEntities, sfx.vibrationOffEntities, c.vibrationOn);
}

// The last row holds 2 and -1 to show that neither a larger nor a negative number is taken for on.
INSTANTIATE_TEST_SUITE_P(
    StoredSwitches, FallingBallSfxManagerFirstFrameTest,
    ::testing::Values(FirstFrameCase{"nothingStored", std::nullopt, std::nullopt, true, true},
                      FirstFrameCase{"bothOff", 0, 0, false, false},
                      FirstFrameCase{"soundOffOnly", 0, 1, false, true},
                      FirstFrameCase{"damagedValuesReadOff", 2, -1, false, false}),
    [](const ::testing::TestParamInfo<FirstFrameCase>& info) { return std::string(info.param.name); });

TEST(FallingBallSfxManagerInstanceTest, FindsTheScenesManagerAndIsQuietWithoutOne) {
    engine::LogCapture capture;
    {
        engine::World world;
        // Asked before any manager exists. The same call must find the one added below, so an
        // empty answer may not be remembered.
        EXPECT_EQ(FallingBallSfxManager::Instance(), nullptr);
        EXPECT_TRUE(capture.Lines().empty());

        auto& manager = world.CreateEntity("sfx").AddComponent<FallingBallSfxManager>();
        EXPECT_EQ(FallingBallSfxManager::Instance(), &manager);
    }
    // The first world has been destroyed at the brace above. A pointer remembered from it would
    // dangle, and the lookup has to return the new world's manager instead.
    engine::World next;
    auto& manager = next.CreateEntity("sfx").AddComponent<FallingBallSfxManager>();
    EXPECT_EQ(FallingBallSfxManager::Instance(), &manager) << "the last world's manager is gone";
}

} // namespace
} // namespace Tarvik
