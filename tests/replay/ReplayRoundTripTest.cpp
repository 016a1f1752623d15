/*
 * Records 120 frames of a small scripted game, then plays the file into a second world and expects
 * the same log of presses, answers and dates. Play serves both sides: without a player it produces
 * the input itself, with one it takes each frame from the recording. A third run with another
 * random seed shows that a replay which goes astray is noticed.
 */
#include "engine/core/World.h"
#include "engine/device/DateSource.h"
#include "engine/device/FixedDateSource.h"
#include "engine/host/HostDispatchSystem.h"
#include "engine/host/ScriptedHost.h"
#include "engine/input/DeviceEvents.h"
#include "engine/random/Random.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using engine::DeviceEvent;
using engine::DeviceEvents;

// What the game saw, frame by frame: presses, host answers, query answers and dates.
struct Seen {
    // Each entry starts with its frame number, so something that arrives a frame early or late
    // makes the logs differ too.
    std::string log;
    void Watch(engine::World& world) {
        // The handler writes into this object for as long as the world delivers messages, so a
        // watched Seen is declared before its World and outlives it.
        engine::HostBridge::In(world).onMessage.Join(
            [this, &world](const std::string& json) { Add(world, "host " + json); }, this);
    }
    void Add(engine::World& world, const std::string& what) {
        log += std::to_string(world.clock().frameCount()) + ":" + what + ";";
    }
};

// Frames 1 to 120 with a varying length; a press on frame 3, an answer delivered before frame 5,
// a query and a date asked on frame 7, and a random draw each frame (so the digest follows it).
void Play(engine::World& world, Seen& seen, engine::ReplayPlayer* player,
          engine::ScriptedHost* host = nullptr) {
    for (int frame = 1; frame <= 120; ++frame) {
        // Lengths shrink from about 16.66 ms on frame 1 to 15.47 ms on frame 120, so no two are
        // alike and a replay that reused one would show.
        double delta = 1.0 / 60.0 - frame * 1e-5; // each one step long
        // With a player, press, answer and length all come from the recording and host may stay
        // null. Without one, host must be set, as frame 5 uses it.
        if (player)
            delta = player->BeginFrame(world);
        else {
            if (frame == 3)
                DeviceEvents::Apply(world, DeviceEvents::Pointer(DeviceEvent::Kind::pointerDown, {10, 20}));
            if (frame == 5) host->Answer(R"({"type":7})"); // the host itself, behind the recording bridge
        }
        world.Step(delta);
        if (world.input().GetMouseButtonDown(0)) seen.Add(world, "press");
        if (frame == 7) {
            seen.Add(world,
                     "ready " + std::to_string(engine::HostBridge::In(world).QueryBool("getVideoFlag")));
            seen.Add(world, "date " + engine::DateSource::In(world).LocalDateText());
        }
        engine::Random::Range(0, 100);
    }
}

TEST(ReplayRoundTrip, ThePlayerFeedsTheSameFramesWhatTheRecorderHeard) {
    const auto file = std::filesystem::temp_directory_path() / "tarvik-roundtrip.replay";
    Seen recorded;
    {
        engine::World world;
        // Host and date source go in before the recorder, which listens in front of them. The
        // reference still reaches the scripted host directly, so Play can answer from behind the
        // recorder.
        auto& host = world.services().Own<engine::HostBridge>(std::make_unique<engine::ScriptedHost>());
        host.SetBool("getVideoFlag", true);
        world.services().Own<engine::DateSource>(std::make_unique<engine::FixedDateSource>(2026, 12, 24));
        engine::HostDispatchSystem::Install(world);
        // The generator is shared by all worlds, so it is seeded again before each run; the same
        // seed gives the same draws and digests.
        engine::Random::InitState(7);
        auto* recorder = engine::ReplayRecorder::Install(world, file, "0.1", {"--bot"}, std::nullopt);
        ASSERT_NE(recorder, nullptr);
        recorded.Watch(world);
        Play(world, recorded, nullptr, &host);
        ASSERT_TRUE(recorder->Finish(world));
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    engine::ReplayFile replay;
    std::string error;
    ASSERT_TRUE(engine::ReplayFile::Parse(text.str(), "0.1", replay, error)) << error;

    Seen replayed;
    // This world gets no scripted host and no date source: the answers on frame 7 can only come
    // from the recording.
    engine::World world;
    engine::HostDispatchSystem::Install(world);
    engine::Random::InitState(7);
    engine::ReplayPlayer& player = engine::ReplayPlayer::Install(world, replay);
    replayed.Watch(world);
    Play(world, replayed, &player);
    EXPECT_TRUE(player.Finish(world)) << player.problem();
    EXPECT_EQ(replayed.log, recorded.log);
    // Comparing with the written-out log as well rules out two runs that agree because both heard
    // nothing.
    EXPECT_EQ(recorded.log, R"(3:press;5:host {"type":7};7:ready 1;7:date 2026-12-24;)");

    // A run that goes another way is caught at the first digest after it parts.
    engine::World other;
    engine::HostDispatchSystem::Install(other);
    // Seed 8 changes the draws from frame 1 on, yet the first difference reported is after frame
    // 60: digests are not compared at every frame.
    engine::Random::InitState(8);
    engine::ReplayPlayer& otherPlayer = engine::ReplayPlayer::Install(other, replay);
    Seen ignored;
    Play(other, ignored, &otherPlayer);
    EXPECT_FALSE(otherPlayer.Finish(other));
    EXPECT_NE(otherPlayer.problem().find("after frame 60 differs"), std::string::npos)
        << otherPlayer.problem();
    std::filesystem::remove(file);
}

} // namespace
