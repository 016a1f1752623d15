/*
 * Gathers what a world hears from outside and writes it out as one line per frame. The device
 * listener and the recording host and date source add to a single pending frame, which
 * AfterLateUpdate completes, writes and empties for the next one. Install comes first; Finish adds
 * the end line and closes the file.
 */
#include "engine/replay/ReplayRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/replay/RecordingDateSource.h"
#include "engine/replay/RecordingHost.h"
#include "engine/replay/StateDigest.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace engine {

// The file is still open here when Finish was not called; it then gets no end line and reads as
// incomplete.
ReplayRecorder::~ReplayRecorder() {
    if (out) std::fclose(out);
}

ReplayRecorder* ReplayRecorder::Install(World& world, const std::filesystem::path& file,
                                        std::string_view gameVersion, const std::vector<std::string>& args,
                                        const std::optional<std::string>& settings) {
    std::FILE* handle = std::fopen(file.c_str(), "wb");
    if (!handle) {
        Log::Error("Cannot record to " + file.string() + ": " + std::strerror(errno));
        return nullptr;
    }
    auto& recorder = world.services().Own<ReplayRecorder>(
        std::unique_ptr<ReplayRecorder>(new ReplayRecorder(handle, file)));
    recorder.WriteLine(ReplayFile::HeaderLine(gameVersion, args, settings));
    world.services().Set<DeviceEventListener>(&recorder);
    world.AddFrameSystem(&recorder);

    HostBridge& host = HostBridge::In(world);
    auto& recordingHost = world.services().Own<HostBridge>(std::make_unique<RecordingHost>(host, recorder));
    world.AddFrameSystem(&recordingHost);
    DateSource& date = DateSource::In(world);
    world.services().Own<DateSource>(std::make_unique<RecordingDateSource>(date, recorder));
    return &recorder;
}

// One line a frame, however many steps the world ran it as: the replay gives the world the same
// length, which it splits the same way.
void ReplayRecorder::AfterLateUpdate(World& world) {
    if (!world.inLastStepOfFrame()) return;
    frame.unscaledDeltaTime = world.frameLength();
    ++frames;
    // The count is already raised, so with digestEvery at 60 the digests fall on frames 60, 120
    // and so on.
    if (frames % digestEvery == 0) frame.digest = StateDigest::Of(world);
    // lastDelta starts at -1, which no real frame length equals, so the first line carries its
    // length.
    WriteLine(ReplayFile::FrameLine(frame, lastDelta));
    lastDelta = frame.unscaledDeltaTime;
    // Cleared, not replaced: the lists keep their storage.
    frame.events.clear();
    frame.hostAnswers.clear();
    frame.queries.clear();
    frame.dates.clear();
    frame.digest.reset();
}

bool ReplayRecorder::Finish(World& world) {
    if (!out) return false;
    WriteLine(ReplayFile::EndLine(frames, StateDigest::Of(world)));
    // Closing can still report a write error, so its result counts too. Clearing the pointer keeps
    // the destructor from closing again and makes a second Finish return false.
    const bool closed = std::fclose(out) == 0;
    out = nullptr;
    if (failed || !closed) {
        Log::Error("The replay file " + path.string() + " could not be written completely");
        return false;
    }
    Log::Info("Recorded " + std::to_string(frames) + " frames to " + path.string());
    return true;
}

void ReplayRecorder::WriteLine(const std::string& line) {
    // After one failed write nothing more is added, so no later frame follows a gap.
    if (!out || failed) return;
    // Flushed line by line: a run that crashes still leaves what it recorded.
    if (std::fputs(line.c_str(), out) < 0 || std::fputc('\n', out) == EOF || std::fflush(out) != 0) {
        failed = true;
        Log::Error("Writing the replay file " + path.string() + " failed: " + std::strerror(errno));
    }
}

} // namespace engine
