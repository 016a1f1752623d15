// A replay file is outside input: a player attaches it to a bug report. Whatever the bytes,
// parsing ends with a file or a reason, within the size bounds, and never crashes.
#include "engine/replay/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ReplayFile file;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (engine::ReplayFile::Parse(std::string(text), "0.1", file, error)) {
        // Every frame reads again as it is played, and what was read writes back to lines that
        // read the same.
        std::string again = engine::ReplayFile::HeaderLine(file.gameVersion, file.args, file.settings) + "\n";
        double previous = -1.0;
        std::size_t queries = 0, dates = 0;
        for (std::size_t i = 0; i < file.FrameCount(); ++i) {
            const engine::ReplayFrame frame = file.Frame(i);
            again += engine::ReplayFile::FrameLine(frame, previous) + "\n";
            previous = frame.unscaledDeltaTime;
            queries += frame.queries.size();
            dates += frame.dates.size();
        }
        if (queries != file.queries.size() || dates != file.dates.size()) __builtin_trap();
        again += engine::ReplayFile::EndLine(file.FrameCount(), file.finalDigest) + "\n";
        engine::ReplayFile reread;
        if (!engine::ReplayFile::Parse(again, "0.1", reread, error) || reread.FrameCount() != file.FrameCount())
            __builtin_trap();
        for (std::size_t i = 0; i < file.FrameCount(); ++i)
            if (reread.Frame(i).unscaledDeltaTime != file.Frame(i).unscaledDeltaTime) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
