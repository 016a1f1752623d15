// The --host-inject file: lines of "SECONDS JSON-TEXT". Any bytes give lines with a finite,
// non-negative time in time order (bad lines are logged and skipped), never a crash or a hang.
#include "engine/core/Log.h"
#include "platform/host/HostInjections.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {}); // the skipped lines' reasons
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::HostInjections injections;
    injections.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    double previous = 0.0;
    for (const platform::HostInjections::Line& line : injections.Lines()) {
        if (!std::isfinite(line.seconds) || line.seconds < previous || line.text.empty()) std::abort();
        previous = line.seconds;
    }
    return 0;
}
