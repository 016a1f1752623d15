/*
 * Writes the bytes to a temp file beside the target, syncs it, renames it over the target and, if
 * asked, syncs the folder. Each step reports failure as text, with an empty string for success,
 * and Write stops at the first failure. The order matters: a rename before the data is synced
 * could leave the target's name on incomplete content after a power cut.
 */
#include "engine/settings/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string WriteAndSync(const std::filesystem::path& file, std::string_view bytes) {
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (!stream) return "cannot create " + file.string() + ": " + ErrnoText(errno);
    // Each step runs only if the one before succeeded, so errno below belongs to the first
    // failure. fflush comes before fsync because fsync covers only what has left the stdio buffer.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    ok = ok && std::fflush(stream) == 0;
    ok = ok && ::fsync(fileno(stream)) == 0;
    int error = ok ? 0 : errno;
    // The stream is closed after a failure too, but an earlier error is kept over one from fclose.
    if (std::fclose(stream) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok ? std::string() : "cannot write " + file.string() + ": " + ErrnoText(error);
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

std::filesystem::path AtomicFileWriter::TempPath(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    // For "settings.json" this gives "settings.json.tmp" in the same folder, since a rename cannot
    // cross file systems.
    temp += ".tmp";
    return temp;
}

std::string AtomicFileWriter::Write(const std::filesystem::path& target, std::string_view bytes, bool syncFolder) {
    std::filesystem::path folder = target.parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) return "cannot create folder " + folder.string() + ": " + error.message();

    std::filesystem::path temp = TempPath(target);
    std::string failure = WriteAndSync(temp, bytes);
    if (failure.empty()) {
        std::filesystem::rename(temp, target, error);
        if (error) failure = "cannot rename " + temp.string() + " over it: " + error.message();
    }
    if (!failure.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return failure;
    }
    if (!syncFolder) return {};
    // A target given as a bare name has an empty parent, so the current folder is synced.
    return SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
}

} // namespace engine
