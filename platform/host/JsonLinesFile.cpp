#include "platform/host/JsonLinesFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// 0 when every byte went out, otherwise the error.
int WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

JsonLinesFile::~JsonLinesFile() {
    if (descriptor >= 0) ::close(descriptor);
}

bool JsonLinesFile::Open(const std::filesystem::path& file) {
    path = file;
    descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (descriptor < 0) {
        failed = true;
        engine::Log::Error("Cannot write " + file.string() + " (" + ErrnoText(errno) + "); its lines are dropped");
        return false;
    }
    // Non-blocking only for the open (a FIFO without a reader must not hang the start).
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return true;
}

void JsonLinesFile::Write(const nlohmann::ordered_json& line) {
    if (descriptor < 0) return;
    // Host texts may hold anything; invalid UTF-8 is replaced instead of stopping the dump.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    if (const int error = WriteAll(descriptor, text); error != 0) {
        failed = true;
        if (failedInARow++ == 0)
            engine::Log::Error("Cannot write to " + path.string() + " (" + ErrnoText(error) +
                               "); lines are lost until a write succeeds again");
        return;
    }
    if (failedInARow > 0)
        engine::Log::Info("Writing to " + path.string() + " again after " + std::to_string(failedInARow) +
                          " lost lines");
    failedInARow = 0;
}

} // namespace platform
