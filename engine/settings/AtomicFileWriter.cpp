#include "engine/settings/AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// A new file of a name of its own: O_EXCL never opens what is there already and never follows a
// link planted under the name, so a save cannot write through it into another file.
int CreateExclusive(const std::filesystem::path& target, std::filesystem::path& temp) {
    static std::atomic<unsigned> counter{0};
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%08x", static_cast<long>(::getpid()), counter++,
                      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
        temp = target;
        temp += suffix;
        int descriptor = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) return descriptor;
        error = errno;
        if (error == EINTR) error = EEXIST;
    }
    errno = error;
    return -1;
}

std::string WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return ErrnoText(written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Empty when written and synced; the temp file's name is set as soon as it exists.
std::string WriteAndSync(const std::filesystem::path& target, std::filesystem::path& temp, std::string_view bytes) {
    const int descriptor = CreateExclusive(target, temp);
    if (descriptor < 0) {
        const std::string why = ErrnoText(errno);
        temp.clear();
        return "cannot create a temp file beside " + target.string() + ": " + why;
    }
    std::string failure = WriteAll(descriptor, bytes);
    if (failure.empty() && ::fsync(descriptor) != 0) failure = ErrnoText(errno);
    if (::close(descriptor) != 0 && failure.empty() && errno != EINTR) failure = ErrnoText(errno);
    return failure.empty() ? std::string() : "cannot write " + temp.string() + ": " + failure;
}

// Makes the rename itself durable.
std::string SyncFolder(const std::filesystem::path& folder) {
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return "cannot open folder " + folder.string() + ": " + ErrnoText(errno);
    int result = ::fsync(descriptor);
    // Taken before close, which may change errno.
    int error = errno;
    ::close(descriptor);
    // Some file systems cannot sync a folder at all; the rename has happened, so that is not a failure.
    if (result == 0 || error == EINVAL) return {};
    return "cannot sync folder " + folder.string() + ": " + ErrnoText(error);
}

} // namespace

bool AtomicFileWriter::IsTempOf(const std::filesystem::path& target, const std::string& name) {
    const std::string stem = target.filename().string() + ".tmp";
    return name == stem || name.starts_with(stem + "-");
}

void AtomicFileWriter::RemoveStaleTemps(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return;
    for (const auto& entry : entries) {
        if (!IsTempOf(target, entry.path().filename().string())) continue;
        std::error_code ignored; // a link is removed itself, never what it points to
        std::filesystem::remove(entry.path(), ignored);
    }
}

std::string AtomicFileWriter::Write(const std::filesystem::path& target, std::string_view bytes, bool syncFolder) {
    std::filesystem::path folder = target.parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) return "cannot create folder " + folder.string() + ": " + error.message();

    std::filesystem::path temp;
    std::string failure = WriteAndSync(target, temp, bytes);
    if (failure.empty()) {
        std::filesystem::rename(temp, target, error);
        if (error) failure = "cannot rename " + temp.string() + " over it: " + error.message();
    }
    if (!failure.empty()) {
        std::error_code ignored;
        if (!temp.empty()) std::filesystem::remove(temp, ignored);
        return failure;
    }
    if (!syncFolder) return {};
    return SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
}

} // namespace engine
