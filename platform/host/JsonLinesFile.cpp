#include "platform/host/JsonLinesFile.h"

#include "engine/core/Log.h"

namespace platform {

bool JsonLinesFile::Open(const std::filesystem::path& file) {
    out.open(file, std::ios::out | std::ios::trunc);
    if (!out) engine::Log::Error("Cannot write " + file.string() + "; its lines are dropped");
    return out.is_open();
}

void JsonLinesFile::Write(const nlohmann::ordered_json& line) {
    if (!out.is_open()) return;
    // Host texts may hold anything; invalid UTF-8 is replaced instead of stopping the dump.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out.flush();
}

} // namespace platform
