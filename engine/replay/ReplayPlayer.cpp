/*
 * Feeds a recorded run back into a world and keeps the first place where the two part. Install
 * puts in a host and a date source that answer from the recording. After that each frame is a
 * BeginFrame, the world's own steps, and an AfterLateUpdate that checks the result and moves on;
 * Finish makes the closing checks.
 */
#include "engine/replay/ReplayPlayer.h"

#include "engine/core/World.h"
#include "engine/input/DeviceEvents.h"
#include "engine/replay/ReplayDateSource.h"
#include "engine/replay/ReplayHost.h"
#include "engine/replay/StateDigest.h"

#include <cstdio>
#include <memory>

namespace engine {

ReplayPlayer& ReplayPlayer::Install(World& world, ReplayFile file) {
    auto& player =
        world.services().Own<ReplayPlayer>(std::unique_ptr<ReplayPlayer>(new ReplayPlayer(std::move(file))));
    // Looked up before the replay host is registered as the HostBridge, or the shadow would be the
    // replay host itself.
    HostBridge& shadow = HostBridge::In(world);
    player.host = &world.services().Own<HostBridge>(std::make_unique<ReplayHost>(shadow));
    world.AddFrameSystem(player.host);
    player.dates = &world.services().Own<DateSource>(std::make_unique<ReplayDateSource>());
    // Queries and dates are served in the order they were asked, whatever frame they fell in.
    for (const HostQueryAnswer& answer : player.file.queries) player.host->Queue(answer);
    for (const std::string& date : player.file.dates) player.dates->Queue(date);
    player.file.queries = {};
    player.file.dates = {};
    world.AddFrameSystem(&player);
    return player;
}

double ReplayPlayer::BeginFrame(World& world) {
    // Needs Finished() to be false. Only AfterLateUpdate advances next, so a second call before
    // the frame ends would report the same events again.
    playing = file.Frame(next);
    for (const DeviceEvent& event : playing.events) DeviceEvents::Apply(world, event);
    for (const std::string& answer : playing.hostAnswers) host->Deliver(answer);
    return playing.unscaledDeltaTime;
}

void ReplayPlayer::AfterLateUpdate(World& world) {
    if (next >= file.FrameCount() || !world.inLastStepOfFrame()) return;
    const ReplayFrame& frame = playing;
    // Raised before the checks, so messages count frames from 1: index 0 is reported as frame 1.
    ++next;
    // With digests at frames 60 and 120, a drift in frame 75 is reported as frame 120.
    if (frame.digest && firstProblem.empty()) {
        const std::uint64_t now = StateDigest::Of(world);
        if (now != *frame.digest)
            Diverged("the state after frame " + std::to_string(next) + " differs from the recording (digest " +
                     DigestText(now) + ", recorded " + DigestText(*frame.digest) + ")");
    }
    if (firstProblem.empty() && !host->problem().empty())
        Diverged(host->problem() + " (by frame " + std::to_string(next) + ")");
    if (firstProblem.empty() && !dates->problem().empty())
        Diverged(dates->problem() + " (by frame " + std::to_string(next) + ")");
}

bool ReplayPlayer::Finish(World& world) {
    if (firstProblem.empty() && next < file.FrameCount())
        Diverged("the game stopped after " + std::to_string(next) + " of " +
                 std::to_string(file.FrameCount()) + " recorded frames");
    // A recording cut off before its end line has no final digest to compare.
    if (firstProblem.empty() && file.complete && StateDigest::Of(world) != file.finalDigest)
        Diverged("the final state differs from the recording");
    return firstProblem.empty();
}

void ReplayPlayer::Diverged(const std::string& what) {
    if (firstProblem.empty()) firstProblem = what;
}

} // namespace engine
