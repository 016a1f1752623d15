#pragma once

#include "engine/input/DeviceEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One synchronous answer of the host (a readiness or channel query), in the order asked.
struct HostQueryAnswer {
    bool isText = false;
    bool flag = false;
    std::string text;
    bool operator==(const HostQueryAnswer&) const = default;
};

// What came from outside during one frame: its real length, the device events reported before
// it, the host answers handed to the game in it, the query answers and dates it asked for, and
// now and then a digest of the state after it (to find the first frame a replay parts ways).
struct ReplayFrame {
    double unscaledDeltaTime = 0.0;
    std::vector<DeviceEvent> events;
    std::vector<std::string> hostAnswers;
    std::vector<HostQueryAnswer> queries;
    std::vector<std::string> dates;
    std::optional<std::uint64_t> digest;
};

// A recorded run, one JSON text per line: a header (format, game version, the command line,
// the settings file as it was at the start), one line per frame, and an end line with the
// frame count and the final digest. A file without its end line was cut off (the recorded run
// died, which is what a crash report looks like): it reads as incomplete, its frames still play.
// Every line is checked when the file is read, but a frame is kept as its line's place in the
// text and read again when it is played: a long replay costs little more than its own size.
class ReplayFile {
public:
    static constexpr int formatVersion = 1;
    static constexpr std::size_t maxFileBytes = 256u << 20;
    static constexpr std::size_t maxLineBytes = 1u << 20;
    static constexpr double maxFrameSeconds = 1e7; // a frame after a pause of up to 115 days

    std::string gameVersion;
    std::vector<std::string> args;       // the recorded command line without the program name
    std::optional<std::string> settings; // the settings file's bytes at the start; none: no file
    std::uint64_t finalDigest = 0;
    bool complete = false; // the end line was there (finalDigest holds)
    // Every frame's query answers and dates, in the order asked (the replay serves them so).
    std::vector<HostQueryAnswer> queries;
    std::vector<std::string> dates;

    std::size_t FrameCount() const { return frameStarts.size(); }
    // The frame as recorded; index below FrameCount().
    ReplayFrame Frame(std::size_t index) const;

    static std::string HeaderLine(std::string_view gameVersion, const std::vector<std::string>& args,
                                  const std::optional<std::string>& settings);
    // A frame's line; its length is left out when it equals the previous frame's.
    static std::string FrameLine(const ReplayFrame& frame, double previousDeltaTime);
    static std::string EndLine(std::size_t frameCount, std::uint64_t digest);

    // Reads a whole file. A file from another format or game version, or a damaged one, gives
    // false and a one-line reason naming the line.
    // The file keeps the text.
    static bool Parse(std::string text, std::string_view expectedGameVersion, ReplayFile& out,
                      std::string& error);

private:
    struct DeltaChange {
        std::uint32_t frame; // from this frame on
        double seconds;
    };

    std::string text;
    std::vector<std::uint32_t> frameStarts; // where each frame's line starts in text
    std::vector<DeltaChange> deltaChanges;  // frame lengths, where they change
};

// A state digest as the file writes it: 16 lower-case hex digits.
std::string DigestText(std::uint64_t digest);

} // namespace engine
