#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/input/DeviceEventListener.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayLog.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

// Writes what comes from outside a world, frame by frame, to a replay file: the device events
// reported before each frame, its real length, the host's answers and the dates the game asked
// for, with a state digest every second of frames. Lines are written as frames end, so a run
// that dies still leaves the frames up to then (the file then lacks its end line).
class ReplayRecorder : public FrameSystem, public DeviceEventListener, public ReplayLog {
public:
    static constexpr int digestEvery = 60;

    ~ReplayRecorder() override;

    // Opens the file and writes the header; puts the recorder in front of the world's host
    // bridge and date source (call before the scenes are built, so every listener joins the
    // recording bridge). Null, with the reason logged, when the file cannot be written.
    static ReplayRecorder* Install(World& world, const std::filesystem::path& file,
                                   std::string_view gameVersion, const std::vector<std::string>& args,
                                   const std::optional<std::string>& settings);

    // Writes the end line with the digest of the world as it stands. False (logged) when the file
    // could not be written completely.
    bool Finish(World& world);

    void AfterLateUpdate(World& world) override;
    void Heard(const DeviceEvent& event) override { frame.events.push_back(event); }
    void HeardHostAnswer(const std::string& json) override { frame.hostAnswers.push_back(json); }
    void HeardQuery(const HostQueryAnswer& answer) override { frame.queries.push_back(answer); }
    void HeardDate(const std::string& text) override { frame.dates.push_back(text); }

private:
    explicit ReplayRecorder(std::FILE* file, std::filesystem::path path) : out(file), path(std::move(path)) {}
    void WriteLine(const std::string& line);

    std::FILE* out;
    std::filesystem::path path;
    ReplayFrame frame; // what has been heard since the last frame ended
    double lastDelta = -1.0;
    std::size_t frames = 0;
    bool failed = false;
};

} // namespace engine
