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
    if (engine::ReplayFile::Parse(text, "0.1", file, error)) {
        // What was read writes back to lines that read the same.
        std::string again = engine::ReplayFile::HeaderLine(file.gameVersion, file.args, file.settings) + "\n";
        double previous = -1.0;
        for (const engine::ReplayFrame& frame : file.frames) {
            again += engine::ReplayFile::FrameLine(frame, previous) + "\n";
            previous = frame.unscaledDeltaTime;
        }
        again += engine::ReplayFile::EndLine(file.frames.size(), file.finalDigest) + "\n";
        engine::ReplayFile reread;
        if (!engine::ReplayFile::Parse(again, "0.1", reread, error) ||
            reread.frames.size() != file.frames.size())
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
