// One answer of the host, as the bridge receives it: accepted with a type, or refused with a reason
// that quotes a bounded part of it; never a crash, a throw or a hang.
#include "engine/host/HostAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string type, msg, error;
    const bool ok = engine::ParseHostAnswer(text, type, msg, error);
    if (ok != error.empty()) std::abort();
    if (error.size() > 400) std::abort(); // log lines stay short whatever came in
    return 0;
}
